// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The longest text FormatInteger makes: "-2147483648".
constexpr std::size_t MaxIntegerLength = 11;

// "00", "01", ..., "99": decimals are written two digits at a time.
inline constexpr char DecimalDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes FormatInteger's text at `at`, which has room for MaxIntegerLength
// characters, without allocating; returns where the text ends. Small enough
// to be inlined where a line is built from many numbers.
inline char* WriteInteger(char* at, std::int32_t value) {
    std::uint32_t rest =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (value < 0)
        *at++ = '-';
    // The digits counted four at a time, then the last one to four.
    int length = 1;
    std::uint32_t left = rest;
    for (; left >= 10000; left /= 10000)
        length += 4;
    length += (left >= 10) + (left >= 100) + (left >= 1000);
    char* const end = at + length;
    char* pair = end;
    for (; rest >= 100; rest /= 100) {
        pair -= 2;
        std::memcpy(pair, DecimalDigitPairs + 2 * (rest % 100), 2);
    }
    if (rest >= 10)
        std::memcpy(pair - 2, DecimalDigitPairs + 2 * rest, 2);
    else
        pair[-1] = static_cast<char>('0' + rest);
    return end;
}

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
