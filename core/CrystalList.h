#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "LineSink.h"

namespace tampel {

using Frequency = std::int32_t;  // hertz

constexpr int MaxCrystals = 300;
inline constexpr const char* CrystalFileName = "Tampel.dat";

// The crystals the search pairs: CrystalFreq[0 .. CrystalCount - 1], in file
// order, duplicates and odd values included.
struct CrystalTable {
    std::array<Frequency, MaxCrystals> CrystalFreq{};
    std::int32_t CrystalCount = 0;
};

// Reads the crystal list file into the table, one frequency per line, and
// hands each converted line's text to rows as it goes. Lines end at LF; CR is
// dropped wherever it stands; 0x1A first on a line ends the list; NUL ends a
// line's text. Only lines that converted are counted, so a failure leaves
// the lines before it in the table and in rows. Throws InOutError,
// ConversionError, or Failure for a 301st line.
void LoadCrystalList(const std::string& fileName, CrystalTable& table, LineSink& rows);

// The reader's message for a system error code: "File not found", ...
std::string InOutErrorMessage(int errorCode);

}  // namespace tampel
