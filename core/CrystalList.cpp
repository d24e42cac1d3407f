// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CrystalList.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Failure.h"
#include "IntegerText.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#endif

namespace tampel {
namespace {

constexpr char kEndOfList = 0x1A;
constexpr std::size_t kBlockSize = 16 * 1024;

[[noreturn]] void ThrowInOutError(int errorCode) {
    throw InOutError(InOutErrorMessage(errorCode));
}

// The list as a stream of bytes, read in blocks. Of the file it reads at most
// one byte past the bound: enough to see whether the list ends there.
class CrystalListReader {
public:
    explicit CrystalListReader(InputFile& file) : file_(file), block_(kBlockSize) {}

    // The list ends with the data or at a 0x1A that starts a line.
    bool AtListEnd() { return !FillBlock() || block_[pos_] == kEndOfList; }

    // Streams the bytes up to the next LF (consumed) into line, without CRs.
    void ReadLine(IntegerTextScanner& line) {
        while (FillBlock()) {
            if (taken_ == CrystalListByteLimit)
                throw Failure(CrystalListTooLarge);
            const char* begin = block_.data() + pos_;
            const std::size_t room = std::min(length_ - pos_, CrystalListByteLimit - taken_);
            const char* lf = static_cast<const char*>(std::memchr(begin, '\n', room));
            const char* stop = lf != nullptr ? lf : begin + room;
            AppendWithoutCr(line, begin, stop);
            const std::size_t used = static_cast<std::size_t>(stop - begin) + (lf != nullptr);
            pos_ += used;
            taken_ += used;
            if (lf != nullptr)
                return;
        }
    }

    void Close() {
        if (const int errorCode = file_.Close())
            ThrowInOutError(errorCode);
    }

private:
    static void AppendWithoutCr(IntegerTextScanner& line, const char* begin, const char* end) {
        while (begin < end) {
            const char* cr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
            const char* stop = cr != nullptr ? cr : end;
            line.Append({begin, static_cast<std::size_t>(stop - begin)});
            begin = stop + (cr != nullptr);
        }
    }

    // Makes sure a byte is at pos_; false at the end of the data.
    bool FillBlock() {
        if (pos_ < length_)
            return true;
        if (atEnd_)
            return false;
        // Every byte read so far was taken, so the bound leaves room for one.
        const std::size_t wanted = std::min(block_.size(), CrystalListByteLimit + 1 - taken_);
        int errorCode = 0;
        const long count = file_.Read(block_.data(), wanted, errorCode);
        if (count < 0)
            ThrowInOutError(errorCode);
        pos_ = 0;
        length_ = static_cast<std::size_t>(count);
        atEnd_ = count == 0;
        return count > 0;
    }

    InputFile& file_;
    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    std::size_t taken_ = 0;  // bytes of the list's lines so far
    bool atEnd_ = false;
};

}  // namespace

std::string InOutErrorMessage(int errorCode) {
    struct CodeMessage {
        int code;
        const char* message;
    };
    static constexpr CodeMessage kMessages[] = {
#if defined(_WIN32)
        {ERROR_FILE_NOT_FOUND, "File not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_ACCESS_DENIED, "File access denied"},
#else
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
#endif
        {InputFile::kNotRegularFile, "The crystal list is not a regular file"},
    };
    for (const CodeMessage& known : kMessages) {
        if (known.code == errorCode)
            return known.message;
    }
    return "I/O error " + std::to_string(errorCode);
}

InputFile OpenCrystalList(const std::string& fileName, InputFile::Kind kind) {
    InputFile file;
    if (const int errorCode = file.Open(fileName, kind))
        ThrowInOutError(errorCode);
    return file;
}

void LoadCrystalList(InputFile& file, CrystalTable& table, LineSink& rows) {
    CrystalListReader reader(file);
    table.CrystalCount = 0;
    while (!reader.AtListEnd()) {
        if (table.CrystalCount == MaxCrystals) {
            throw Failure("The crystal list holds more than " + std::to_string(MaxCrystals) +
                          " lines");
        }
        IntegerTextScanner line;
        reader.ReadLine(line);
        table.CrystalFreq[table.CrystalCount] = line.Value();
        ++table.CrystalCount;
        rows.AddLine(line.ValidText());
    }
    reader.Close();
}

void LoadCrystalList(const std::string& fileName, CrystalTable& table, LineSink& rows) {
    InputFile file = OpenCrystalList(fileName, InputFile::Kind::RegularFile);
    LoadCrystalList(file, table, rows);
}

}  // namespace tampel
