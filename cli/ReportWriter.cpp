// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ReportWriter.h"

#include "Cp1251.h"

namespace tampel {
namespace {
constexpr std::size_t kBlockSize = 1 << 20;
}

ReportWriter::ReportWriter(ReportOutput& out, LineForm form) : out_(out), form_(form) {
    buffer_.reserve(kBlockSize + 256);
}

void ReportWriter::AddLine(std::string_view line) {
    if (form_ == LineForm::Utf8Lf)
        buffer_ += Cp1251ToUtf8(line);
    else
        buffer_ += line;
    buffer_ += form_ == LineForm::CrLf ? std::string_view("\r\n") : std::string_view("\n");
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
