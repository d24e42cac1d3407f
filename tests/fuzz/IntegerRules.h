// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tampel::fuzz {

// Whether digits is a run of decimal digits, or hexadecimal ones when hex.
inline bool AllDigits(std::string_view digits, bool hex) {
    for (const char c : digits) {
        const bool decimal = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(hex && letter))
            return false;
    }
    return !digits.empty();
}

// The value the text stands for, by the rules as the manual states them:
// blanks, then a sign and decimals, a hexadecimal mark ($, x, X, 0x, 0X)
// and hexadecimals, or decimals; nothing after; decimals within the 32-bit
// range, at most eight significant hexadecimal digits, read as two's
// complement.
inline std::optional<std::int32_t> IntegerOfText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(first);
    bool hex = false;
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    } else if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    }
    if (!AllDigits(rest, hex))
        return std::nullopt;
    const std::string_view significant =
        rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    const std::uint64_t value =
        significant.empty() ? 0 : std::stoull(std::string(significant), nullptr, hex ? 16 : 10);
    if (hex)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

}  // namespace tampel::fuzz
