// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "LineSink.h"

namespace tampel {

// Lines gathered into one byte string, each followed by lineEnd.
class TextLines final : public LineSink {
public:
    explicit TextLines(std::string_view lineEnd) : lineEnd_(lineEnd) {}

    void AddLine(std::string_view line) override { text_.append(line).append(lineEnd_); }
    // The text so far, handed over; the sink is left empty.
    std::string Take() { return std::exchange(text_, {}); }

private:
    std::string_view lineEnd_;
    std::string text_;
};

}  // namespace tampel
