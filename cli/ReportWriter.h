// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

#include "LineSink.h"
#include "ReportOutput.h"

namespace tampel {

// How lines go out: as they are with CR LF (the report, CSV), as they are
// with LF (JSON), or converted from Windows-1251 to UTF-8 with LF.
enum class LineForm { CrLf, Lf, Utf8Lf };

// Streams lines to the output as they come, in the given form. Nothing is
// held beyond one output block. A failed write ends the search with its
// FileStreamError.
class ReportWriter final : public LineSink {
public:
    ReportWriter(ReportOutput& out, LineForm form);
    void AddLine(std::string_view line) override;
    // Writes what is buffered and puts the report in place; throws
    // FileStreamError.
    void Finish();

private:
    void Flush();

    ReportOutput& out_;
    LineForm form_;
    std::string buffer_;
};

}  // namespace tampel
