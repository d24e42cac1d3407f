// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace tampel {

// Where a producer of lines (the crystal list reader, the pair search)
// hands each line the moment it has it. Lines hold no line break.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void AddLine(std::string_view line) = 0;
};

// Accepts lines and keeps none.
class DiscardingSink final : public LineSink {
public:
    void AddLine(std::string_view) override {}
};

}  // namespace tampel
