#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "LineSink.h"
#include "PagedArray.h"

namespace tampel {

// A list of 8-bit lines in one byte buffer: every line is stored followed by
// CR LF, so the whole text is the buffer itself, ready to be written out.
class LineStore final : public LineSink {
public:
    void AddLine(std::string_view line) override;
    void Clear();

    std::size_t Count() const { return ends_.size(); }
    std::string_view Line(std::size_t i) const;
    // Each line followed by CR LF; empty when there is no line.
    std::string_view Text() const { return {text_.data(), text_.size()}; }

private:
    PagedArray<char> text_;
    PagedArray<std::uint64_t> ends_;  // offset just past each line's CR LF
};

}  // namespace tampel
