#pragma once

#include <string>
#include <string_view>

#include "LineSink.h"
#include "ReportOutput.h"

namespace tampel {

// Streams lines to the output as they come: as they are (Windows-1251) with
// CR LF, or converted to UTF-8 with LF. Nothing is held beyond one output
// block. A failed write ends the search with its FileStreamError.
class ReportWriter final : public LineSink {
public:
    ReportWriter(ReportOutput& out, bool utf8);
    void AddLine(std::string_view line) override;
    // Writes what is buffered and puts the report in place; throws
    // FileStreamError.
    void Finish();

private:
    void Flush();

    ReportOutput& out_;
    bool utf8_;
    std::string buffer_;
};

}  // namespace tampel
