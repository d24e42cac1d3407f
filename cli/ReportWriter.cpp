#include "ReportWriter.h"

#include "Cp1251.h"
#include "Failure.h"

namespace tampel {
namespace {
constexpr std::size_t kBlockSize = 1 << 20;
}

ReportWriter::ReportWriter(std::FILE* out, bool utf8) : out_(out), utf8_(utf8) {
    buffer_.reserve(kBlockSize + 256);
}

void ReportWriter::AddLine(std::string_view line) {
    if (utf8_) {
        buffer_ += Cp1251ToUtf8(line);
        buffer_ += '\n';
    } else {
        buffer_ += line;
        buffer_ += "\r\n";
    }
    if (buffer_.size() >= kBlockSize)
        Flush();
}

void ReportWriter::Flush() {
    if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
        failed_ = true;
    }
    buffer_.clear();
}

void ReportWriter::Finish() {
    Flush();
    if (failed_ || std::fflush(out_) != 0)
        throw FileStreamError("Stream write error");
}

}  // namespace tampel
