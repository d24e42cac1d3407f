// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tampel {

// Strict text-to-integer conversion: leading blanks, then one of
// [+|-]digits, $hex, x/X hex, 0x/0X hex, digits; nothing may follow.
// The text ends at its first NUL. Hexadecimal values are 32-bit two's
// complement ($FFFFFFFF is -1). Throws ConversionError.
std::int32_t ParseInteger(std::string_view text);

// Plain decimal: optional "-", digits, no padding.
std::string FormatInteger(std::int32_t value);

// ParseInteger over a text that arrives in pieces, such as a line streaming
// past. Whatever the text's length, it keeps only the value so far, the
// counts of leading blanks and zeros, and the text's first bytes for the
// message.
class IntegerTextScanner {
public:
    // Adds the next piece of the text; from the first NUL on nothing counts.
    void Append(std::string_view piece);

    // The value of the text so far; throws ConversionError quoting the text
    // (its first 256 bytes, then "..." when it is longer).
    std::int32_t Value() const;

    // The whole text, rebuilt from its parts. Only for a text whose Value()
    // succeeded.
    std::string ValidText() const;

private:
    enum class Step { Blanks, AfterSign, AfterHexMark, FirstZero, Decimal, Hexadecimal, Invalid };

    void Take(char c);
    void TakeDigit(char c, int digit, std::uint32_t limitBefore, std::uint32_t base);

    Step step_ = Step::Blanks;
    bool ended_ = false;  // a NUL was met
    std::size_t length_ = 0;
    std::string head_;
    std::size_t blanks_ = 0;
    char mark_[2] = {};  // sign or hexadecimal mark as written
    std::size_t markLength_ = 0;
    std::size_t zeros_ = 0;      // leading zero digits
    char significant_[10] = {};  // at most 10 decimal or 8 hexadecimal digits
    std::size_t significantLength_ = 0;
    std::uint32_t value_ = 0;
    bool negative_ = false;
};

}  // namespace tampel
