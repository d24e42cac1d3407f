// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

namespace tampel {

// Where a producer of lines (the crystal list reader, the pair search)
// hands each line the moment it has it. Lines hold no line break.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void AddLine(std::string_view line) = 0;
    // Where the next line, of up to size bytes, is to be built: own, the
    // caller's array of that size, or memory in the sink, whence AddLine
    // takes the line built at its start without a copy. That memory lasts
    // until the next call on the sink.
    virtual char* LineRoom(std::size_t /*size*/, char* own) { return own; }
};

// Accepts lines and keeps none.
class DiscardingSink final : public LineSink {
public:
    void AddLine(std::string_view) override {}
};

}  // namespace tampel
