// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "LineSink.h"
#include "PagedArray.h"

namespace tampel {

// A list of 8-bit lines in one byte buffer: every line is stored followed by
// CR LF, so the whole text is the buffer itself, ready to be written out.
// Lines hold no line break of their own.
class LineStore final : public LineSink {
public:
    // Inline, so that a writer of lines that knows this class makes no call
    // per line.
    void AddLine(std::string_view line) override {
        if (count_ % kBlockLines == 0)
            blockStarts_.push_back(text_.size());
        // A line built in the room LineRoom gave is in place already.
        const bool inPlace = line.data() == text_.data() + text_.size();
        char* const added = text_.extend(line.size() + 2);
        if (!inPlace && !line.empty())
            std::memcpy(added, line.data(), line.size());
        added[line.size()] = '\r';
        added[line.size() + 1] = '\n';
        ++count_;
    }
    // Room at the end of the text, with space for the line break after it:
    // a line built there is added without a copy.
    char* LineRoom(std::size_t size, char* /*own*/) override { return text_.room(size + 2); }
    void Clear();

    std::size_t Count() const { return count_; }
    std::string_view Line(std::size_t i) const;
    // Each line followed by CR LF; empty when there is no line.
    std::string_view Text() const { return {text_.data(), text_.size()}; }

private:
    // Fresh memory costs more than scanning a few lines, so only every
    // kBlockLines-th line's offset is kept; Line() scans on from there.
    static constexpr std::size_t kBlockLines = 64;

    PagedArray<char> text_;
    PagedArray<std::uint64_t> blockStarts_;
    std::size_t count_ = 0;
};

}  // namespace tampel
