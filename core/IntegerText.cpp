// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "IntegerText.h"

#include "Cp1251.h"
#include "Failure.h"

namespace tampel {
namespace {

// A runaway line must not flood the error box.
constexpr std::size_t kQuotedTextLimit = 256;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes letters of either case; -1 tells Take that the character ends the number as invalid.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Hands the text over as a single piece, so anything after a NUL is ignored, and Value throws
// NotAnInteger if the rest is no number.
std::int32_t ParseInteger(std::string_view text) {
    IntegerTextScanner scanner;
    scanner.Append(text);
    return scanner.Value();
}

// The state carries over between calls, so a number may be split anywhere: "1" and then "2" gives
// 12. A NUL ends the text for good, and later pieces are dropped.
void IntegerTextScanner::Append(std::string_view piece) {
    if (ended_)
        return;
    const std::size_t nul = piece.find('\0');
    if (nul != std::string_view::npos) {
        piece = piece.substr(0, nul);
        ended_ = true;
    }
    // The head and the length are recorded before the scan, because an invalid character stops the
    // loop while the error still has to quote what follows it.
    if (head_.size() < kQuotedTextLimit)
        head_.append(piece.substr(0, kQuotedTextLimit - head_.size()));
    length_ += piece.size();
    for (const char c : piece) {
        if (step_ == Step::Invalid)
            break;
        Take(c);
    }
}

void IntegerTextScanner::Take(char c) {
    constexpr std::uint32_t kDecimalBefore = 214748364u;  // the largest value before a digit
    constexpr std::uint32_t kHexadecimalBefore = 0xFFFFFFFu;
    const bool decimal = IsDecimalDigit(c);
    const int hex = HexDigitValue(c);
    switch (step_) {
        case Step::Blanks:
            if (c == ' ') {
                ++blanks_;
            } else if (c == '-' || c == '+') {
                mark_[markLength_++] = c;
                negative_ = c == '-';
                step_ = Step::AfterSign;
            } else if (c == '$' || c == 'x' || c == 'X') {
                mark_[markLength_++] = c;
                step_ = Step::AfterHexMark;
            } else if (c == '0') {
                zeros_ = 1;
                step_ = Step::FirstZero;
            } else if (decimal) {
                step_ = Step::Decimal;
                TakeDigit(c, c - '0', kDecimalBefore, 10);
            } else {
                step_ = Step::Invalid;
            }
            break;
        case Step::FirstZero:
            // "0x" is a mark only as the very first characters after the blanks.
            if (c == 'x' || c == 'X') {
                // This zero belongs to the mark; left in the count, it would appear twice in
                // ValidText.
                zeros_ = 0;
                mark_[markLength_++] = '0';
                mark_[markLength_++] = c;
                step_ = Step::AfterHexMark;
                break;
            }
            // After a first zero the rest is judged as decimal: "07" goes on, "0a" is invalid. A
            // zero after a sign goes straight to Decimal, so "-0x10" is refused at the x.
            [[fallthrough]];
        case Step::AfterSign:
        case Step::Decimal:
            if (decimal) {
                step_ = Step::Decimal;
                TakeDigit(c, c - '0', kDecimalBefore, 10);
            } else {
                step_ = Step::Invalid;
            }
            break;
        case Step::AfterHexMark:
        case Step::Hexadecimal:
            if (hex >= 0) {
                step_ = Step::Hexadecimal;
                TakeDigit(c, hex, kHexadecimalBefore, 16);
            } else {
                step_ = Step::Invalid;
            }
            break;
        case Step::Invalid:
            break;
    }
}

void IntegerTextScanner::TakeDigit(char c, int digit, std::uint32_t limitBefore,
                                   std::uint32_t base) {
    // Checked before multiplying, so value_ cannot wrap: 214748364 * 10 + 9 is 2147483649, which
    // still fits 32 unsigned bits and is left for Value to refuse.
    if (value_ > limitBefore) {
        step_ = Step::Invalid;
        return;
    }
    value_ = value_ * base + static_cast<std::uint32_t>(digit);
    // Leading zeros are only counted, so their number is not limited; the check above keeps the
    // stored digits to ten decimal or eight hexadecimal ones.
    if (significantLength_ == 0 && digit == 0)
        ++zeros_;
    else
        significant_[significantLength_++] = c;
}

std::int32_t IntegerTextScanner::Value() const {
    switch (step_) {
        case Step::FirstZero:
            return 0;
        case Step::Decimal:
            // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is
            // not. Negating as unsigned avoids signed overflow.
            if (value_ <= (negative_ ? 2147483648u : 2147483647u))
                return static_cast<std::int32_t>(negative_ ? 0u - value_ : value_);
            break;
        case Step::Hexadecimal:
            // All 32 bits are taken as they stand, so "$FFFFFFFF" gives -1.
            return static_cast<std::int32_t>(value_);
        // Empty text, blanks alone, or a sign or hexadecimal mark without digits end here too.
        default:
            break;
    }
    std::string quoted = head_;
    if (length_ > kQuotedTextLimit)
        quoted += "...";
    throw NotAnInteger(Cp1251ToUtf8(quoted));
}

// Rebuilds the text from its counted and stored parts: two blanks and "-007" come back from 2
// blanks, "-", 2 zeros and "7". It stands for the input only if Value does not throw, as refused
// characters are not kept.
std::string IntegerTextScanner::ValidText() const {
    std::string text(blanks_, ' ');
    text.append(mark_, markLength_);
    text.append(zeros_, '0');
    text.append(significant_, significantLength_);
    return text;
}

std::string FormatInteger(std::int32_t value) {
    char text[MaxIntegerLength];
    return std::string(text, WriteInteger(text, value));
}

}  // namespace tampel
