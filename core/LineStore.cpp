// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LineStore.h"

#include <cstring>

namespace tampel {

// Finds a line by jumping to the recorded start of its block and scanning line feeds from there,
// so text and block starts must stay in step.
void LineStore::Clear() {
    text_.clear();
    blockStarts_.clear();
    count_ = 0;
}

std::string_view LineStore::Line(std::size_t i) const {
    const char* const end = text_.data() + text_.size();
    const char* begin = text_.data() + blockStarts_[i / kBlockLines];
    const auto lineFeed = [end](const char* from) {
        return static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    };
    // Passes at most kBlockLines - 1 line feeds, however many lines are stored.
    for (std::size_t skip = i % kBlockLines; skip > 0; --skip)
        begin = lineFeed(begin) + 1;
    // The byte before the line feed is cut too: an empty line has its feed at offset 1, giving
    // size 0.
    return {begin, static_cast<std::size_t>(lineFeed(begin) - 1 - begin)};
}

}  // namespace tampel
