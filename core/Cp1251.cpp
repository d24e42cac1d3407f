// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace tampel {
namespace {

// Converts text between Windows-1251 and UTF-8 through one table, indexed by the byte minus 0x80;
// lower bytes are the same in both. The way to UTF-8 indexes the table directly, while the way
// back decodes a code point and searches the table for it. The functions that take UTF-8 share one
// decoder and differ in how they treat what it refuses.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The code page's byte for cp; nothing for a code point it cannot hold.
std::optional<char> EncodeCodePoint(char32_t cp) {
    if (cp < 0x80)
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        // kMalformed is larger than any char16_t, so it matches no entry and ends as nullopt.
        // U+0410 stands at index 64 and gives 0xC0.
        if (kUpperHalf[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// What DecodeUtf8 gives for bytes that are not a well-formed sequence.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at pos and advances pos; a malformed one (an
// overlong form, a surrogate, beyond U+10FFFF, a stray byte) gives kMalformed,
// which the code page cannot hold, and skips one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // The size check lets the loop below read byte(pos + k) without passing the end. A length of 0
    // means a continuation byte, 0x80-0xBF, where a sequence should start.
    if (length == 0 || lead > 0xF4 || pos + length > s.size()) {
        ++pos;
        return kMalformed;
    }
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(pos + k);
        if ((next & 0xC0) != 0x80) {
            // Skipping only the lead lets the byte that broke the sequence start its own: E2 41 42
            // gives kMalformed, then A, then B.
            ++pos;
            return kMalformed;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kShortest is indexed by length: C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kMalformed;
    }
    pos += length;
    return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        const char16_t cp = kUpperHalf[b - 0x80];
        // Cyrillic letters lie below 0x800 and take two bytes; 0x88 maps to U+20AC and takes
        // three, E2 82 AC.
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // DecodeUtf8 moves pos on by at least one, so the loop ends; each byte skipped as malformed
    // gives its own '?'.
    for (std::size_t pos = 0; pos < utf8.size();)
        out += EncodeCodePoint(DecodeUtf8(utf8, pos)).value_or('?');
    return out;
}

std::optional<std::string> ExactCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char> byte = EncodeCodePoint(DecodeUtf8(utf8, pos));
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

std::string EscapeMalformedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        // A malformed result moves pos by exactly one, so utf8[start] is all that was skipped.
        if (DecodeUtf8(utf8, pos) == kMalformed) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X",
                          static_cast<unsigned char>(utf8[start]));
            out += escape;
        } else {
            out.append(utf8.substr(start, pos - start));
        }
    }
    return out;
}

std::string WithFullStop(std::string message) {
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and get
    // no full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

}  // namespace tampel
