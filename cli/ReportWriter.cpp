#include "ReportWriter.h"

#include "Cp1251.h"

namespace tampel {
namespace {
constexpr std::size_t kBlockSize = 1 << 20;
}

ReportWriter::ReportWriter(ReportOutput& out, bool utf8) : out_(out), utf8_(utf8) {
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
    out_.Write(buffer_);
    buffer_.clear();
}

void ReportWriter::Finish() {
    Flush();
    out_.Finish();
}

}  // namespace tampel
