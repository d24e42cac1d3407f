// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ReportWriter.h"

#include <cstring>

#include "Cp1251.h"

namespace tampel {
namespace {
// A block that stays in the processor's cache; a larger one only costs page
// faults, which a virtual machine makes dear.
constexpr std::size_t kBlockSize = 64 * 1024;
}  // namespace

ReportWriter::ReportWriter(ByteOutput& out, LineForm form)
    : out_(out),
      form_(form),
      block_(std::make_unique_for_overwrite<char[]>(kBlockSize)),
      end_(block_.get()),
      blockEnd_(block_.get() + kBlockSize) {
    out.SetEncoding(form == LineForm::Utf8Lf ? TextEncoding::Utf8 : TextEncoding::Windows1251);
}

char* ReportWriter::Copy(std::string_view line) {
    if (form_ == LineForm::Utf8Lf)
        Put(Cp1251ToUtf8(line));
    else
        Put(line);
    if (Room() < 2)
        Flush();
    return end_;
}

char* ReportWriter::RoomAfterFlush(std::size_t size, char* own) {
    if (form_ == LineForm::Utf8Lf || size + 2 > kBlockSize)
        return own;
    Flush();
    return end_;
}

void ReportWriter::Put(std::string_view bytes) {
    if (bytes.size() > Room()) {
        Flush();
        if (bytes.size() > kBlockSize) {
            out_.Write(bytes);
            return;
        }
    }
    std::memcpy(end_, bytes.data(), bytes.size());
    end_ += bytes.size();
}

void ReportWriter::Flush() {
    out_.Write({block_.get(), static_cast<std::size_t>(end_ - block_.get())});
    end_ = block_.get();
}

void ReportWriter::Finish() {
    Flush();
    out_.Finish();
}

}  // namespace tampel
