#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "InputFile.h"
#include "LineSink.h"

namespace tampel {

using Frequency = std::int32_t;  // hertz

constexpr int MaxCrystals = 300;
// The harmonics n of a transmitter crystal that the search tries.
constexpr int FirstHarmonic = 1;
constexpr int LastHarmonic = 11;
inline constexpr const char* CrystalFileName = "Tampel.dat";

// The most bytes a crystal list is read for before it ends. 300 crystals take
// about 3 KB; the bound keeps the loader and the editor fast and small
// whatever the file holds.
constexpr std::size_t CrystalListByteLimit = 64 * 1024;
inline constexpr const char* CrystalListTooLarge = "The crystal list is larger than 64 KiB";

// The crystals the search pairs: CrystalFreq[0 .. CrystalCount - 1], in file
// order, duplicates and odd values included.
struct CrystalTable {
    std::array<Frequency, MaxCrystals> CrystalFreq{};
    std::int32_t CrystalCount = 0;
};

// Opens a crystal list for LoadCrystalList. Throws InOutError: the system's
// message, or "The crystal list is not a regular file" when kind asks for one.
InputFile OpenCrystalList(const std::string& fileName, InputFile::Kind kind);

// Reads the crystal list into the table, one frequency per line, and hands
// each converted line's text to rows as it goes, then closes the file. Lines
// end at LF; CR is dropped wherever it stands; 0x1A first on a line ends the
// list and nothing after it is read; NUL ends a line's text. A line is judged
// when it ends and only lines that converted are counted, so a failure leaves
// the lines before it in the table and in rows. Memory stays small whatever
// the lines' length. Throws InOutError, ConversionError, or Failure for a
// 301st line or for more than CrystalListByteLimit bytes before the list ends
// (CrystalListTooLarge).
void LoadCrystalList(InputFile& file, CrystalTable& table, LineSink& rows);

// The window program's load: the regular file fileName, opened without ever
// waiting, then read as above.
void LoadCrystalList(const std::string& fileName, CrystalTable& table, LineSink& rows);

// The reader's message for an error code of InputFile (errno, or the Windows
// error code on Windows): "File not found", ...
std::string InOutErrorMessage(int errorCode);

}  // namespace tampel
