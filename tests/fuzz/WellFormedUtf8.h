// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tampel::fuzz {

// The length of the well-formed UTF-8 sequence at text[at], by the table of
// well-formed byte sequences in the Unicode standard (each row: the first
// byte's range, the second byte's range, the length; the bytes after the
// second are 80-BF); 0 when text[at] starts none. Targets judge the
// program's UTF-8 by this table rather than by the program's own decoder.
inline std::size_t WellFormedLength(std::string_view text, std::size_t at) {
    struct Row {
        unsigned char firstLow, firstHigh, secondLow, secondHigh;
        std::size_t length;
    };
    static constexpr Row kRows[] = {
        {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Row& row : kRows) {
        if (byte(at) < row.firstLow || byte(at) > row.firstHigh)
            continue;
        if (row.length == 1)
            return 1;
        if (at + row.length > text.size() || byte(at + 1) < row.secondLow ||
            byte(at + 1) > row.secondHigh)
            return 0;
        for (std::size_t k = 2; k < row.length; ++k) {
            if (byte(at + k) < 0x80 || byte(at + k) > 0xBF)
                return 0;
        }
        return row.length;
    }
    return 0;
}

inline bool WellFormed(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The escape \xNN of a byte or code, as the program shows what it escapes.
inline std::string HexEscape(unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", code);
    return escape;
}

}  // namespace tampel::fuzz
