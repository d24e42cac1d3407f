#include "CrystalList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "Failure.h"
#include "IntegerText.h"

namespace tampel {
namespace {

constexpr char kEndOfList = 0x1A;
constexpr std::size_t kBlockSize = 1 << 20;

[[noreturn]] void ThrowInOutError(int errorCode) {
    throw InOutError(InOutErrorMessage(errorCode));
}

// The file as a stream of bytes, read in large blocks.
class CrystalFileReader {
public:
    explicit CrystalFileReader(const std::string& fileName)
        : file_(std::fopen(fileName.c_str(), "rb")), block_(kBlockSize) {
        if (!file_)
            ThrowInOutError(errno);
    }

    // The list ends with the data or at a 0x1A that starts a line.
    bool AtListEnd() { return !FillBlock() || block_[pos_] == kEndOfList; }

    // The bytes up to the next LF (consumed), without CRs, cut at a NUL.
    std::string ReadLine() {
        std::string line;
        bool cut = false;
        while (FillBlock()) {
            const char* begin = block_.data() + pos_;
            const char* end = block_.data() + length_;
            const char* lf = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
            const char* stop = lf != nullptr ? lf : end;
            if (!cut)
                cut = AppendText(line, begin, stop);
            pos_ = static_cast<std::size_t>(stop - block_.data());
            if (lf != nullptr) {
                ++pos_;
                break;
            }
        }
        return line;
    }

    void Close() {
        if (std::fclose(file_.release()) != 0)
            ThrowInOutError(errno);
    }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    // Appends the bytes without CR up to a NUL; returns whether a NUL was met.
    static bool AppendText(std::string& line, const char* begin, const char* end) {
        const char* nul = static_cast<const char*>(std::memchr(begin, '\0', end - begin));
        if (nul != nullptr)
            end = nul;
        for (const char* p = begin; p < end;) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
            const char* stop = cr != nullptr ? cr : end;
            line.append(p, stop);
            p = stop + (cr != nullptr ? 1 : 0);
        }
        return nul != nullptr;
    }

    bool FillBlock() {
        if (pos_ < length_)
            return true;
        if (atEnd_)
            return false;
        errno = 0;
        length_ = std::fread(block_.data(), 1, block_.size(), file_.get());
        pos_ = 0;
        if (length_ < block_.size()) {
            if (std::ferror(file_.get()))
                ThrowInOutError(errno != 0 ? errno : EIO);
            atEnd_ = true;
        }
        return length_ > 0;
    }

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool atEnd_ = false;
};

}  // namespace

std::string InOutErrorMessage(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return "File not found";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(errorCode);
    }
}

void LoadCrystalList(const std::string& fileName, CrystalTable& table, LineSink& rows) {
    CrystalFileReader reader(fileName);
    table.CrystalCount = 0;
    while (!reader.AtListEnd()) {
        if (table.CrystalCount == MaxCrystals) {
            throw Failure("The crystal list holds more than " + std::to_string(MaxCrystals) +
                          " lines");
        }
        const std::string line = reader.ReadLine();
        table.CrystalFreq[table.CrystalCount] = ParseInteger(line);
        ++table.CrystalCount;
        rows.AddLine(line);
    }
    reader.Close();
}

}  // namespace tampel
