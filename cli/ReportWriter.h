#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "LineSink.h"

namespace tampel {

// Streams lines to a file as they come: as they are (Windows-1251) with
// CR LF, or converted to UTF-8 with LF. Nothing is held beyond one output
// block.
class ReportWriter final : public LineSink {
public:
    ReportWriter(std::FILE* out, bool utf8);
    void AddLine(std::string_view line) override;
    // Writes what is buffered; throws FileStreamError when any write failed.
    void Finish();

private:
    void Flush();

    std::FILE* out_;
    bool utf8_;
    bool failed_ = false;
    std::string buffer_;
};

}  // namespace tampel
