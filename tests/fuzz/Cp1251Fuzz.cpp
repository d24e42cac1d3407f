// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Windows-1251 conversion on any bytes, against the code page's table written
// out below and the Unicode standard's table of well-formed UTF-8: every
// byte string converts to its characters and back unchanged; UTF-8 converts
// exactly when each of its characters is in the code page and is refused
// otherwise, never replaced; the replacing conversion puts '?' for each
// character the code page has not and for each malformed byte; exactly the
// malformed bytes are escaped.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Cp1251.h"
#include "Expect.h"
#include "WellFormedUtf8.h"

namespace {

using tampel::fuzz::Expect;
using tampel::fuzz::WellFormedLength;

// The characters of bytes 0x80-0xFF in UTF-8. 0x98, unassigned in the code
// page, is U+0098.
constexpr std::array<std::string_view, 128> kUpperHalf = {
    /* 80 */ "Ђ",      "Ѓ", "‚", "ѓ", "„", "…",      "†", "‡",
    /* 88 */ "€",      "‰", "Љ", "‹", "Њ", "Ќ",      "Ћ", "Џ",
    /* 90 */ "ђ",      "‘", "’", "“", "”", "•",      "–", "—",
    /* 98 */ "\u0098", "™", "љ", "›", "њ", "ќ",      "ћ", "џ",
    /* A0 */ "\u00A0", "Ў", "ў", "Ј", "¤", "Ґ",      "¦", "§",
    /* A8 */ "Ё",      "©", "Є", "«", "¬", "\u00AD", "®", "Ї",
    /* B0 */ "°",      "±", "І", "і", "ґ", "µ",      "¶", "·",
    /* B8 */ "ё",      "№", "є", "»", "ј", "Ѕ",      "ѕ", "ї",
    /* C0 */ "А",      "Б", "В", "Г", "Д", "Е",      "Ж", "З",
    /* C8 */ "И",      "Й", "К", "Л", "М", "Н",      "О", "П",
    /* D0 */ "Р",      "С", "Т", "У", "Ф", "Х",      "Ц", "Ч",
    /* D8 */ "Ш",      "Щ", "Ъ", "Ы", "Ь", "Э",      "Ю", "Я",
    /* E0 */ "а",      "б", "в", "г", "д", "е",      "ж", "з",
    /* E8 */ "и",      "й", "к", "л", "м", "н",      "о", "п",
    /* F0 */ "р",      "с", "т", "у", "ф", "х",      "ц", "ч",
    /* F8 */ "ш",      "щ", "ъ", "ы", "ь", "э",      "ю", "я",
};

// The code page's byte for the character of UTF-8 text at `at`, and its
// length in the text; nothing when the code page has no such character there
// (malformed bytes included, as no entry is malformed).
std::optional<std::pair<char, std::size_t>> ByteAt(std::string_view utf8, std::size_t at) {
    if (static_cast<unsigned char>(utf8[at]) < 0x80)
        return std::pair{utf8[at], std::size_t{1}};
    // The entries by their UTF-8, two or three bytes each.
    static const std::map<std::string_view, char> kBytes = [] {
        std::map<std::string_view, char> bytes;
        for (std::size_t k = 0; k < kUpperHalf.size(); ++k)
            bytes.emplace(kUpperHalf[k], static_cast<char>(0x80 + k));
        return bytes;
    }();
    for (const std::size_t length : {2, 3}) {
        const auto entry = kBytes.find(utf8.substr(at, length));
        if (entry != kBytes.end())
            return std::pair{entry->second, length};
    }
    return std::nullopt;
}

// What the exact conversion must give: every character in the code page, or
// nothing.
std::optional<std::string> ExpectedExact(std::string_view utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto byte = ByteAt(utf8, at);
        if (!byte)
            return std::nullopt;
        bytes += byte->first;
        at += byte->second;
    }
    return bytes;
}

// What the replacing conversion must give: '?' for each well-formed
// character the code page has not, and for each malformed byte.
std::string ExpectedReplaced(std::string_view utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        if (const auto byte = ByteAt(utf8, at)) {
            bytes += byte->first;
            at += byte->second;
        } else {
            bytes += '?';
            at += std::max<std::size_t>(WellFormedLength(utf8, at), 1);
        }
    }
    return bytes;
}

// What escaping must give: each byte that starts no well-formed sequence as
// \xNN, the rest as it is.
std::string ExpectedEscaped(std::string_view text) {
    std::string escaped;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0) {
            escaped += tampel::fuzz::HexEscape(static_cast<unsigned char>(text[at]));
            ++at;
        } else {
            escaped.append(text.substr(at, length));
            at += length;
        }
    }
    return escaped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes = tampel::fuzz::AsText(data, size);

    // The bytes as the code page's text.
    std::string expectedUtf8;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80)
            expectedUtf8 += byte;
        else
            expectedUtf8 += kUpperHalf[code - 0x80];
    }
    const std::string utf8 = tampel::Cp1251ToUtf8(bytes);
    Expect(utf8 == expectedUtf8, "each byte becomes its character");
    Expect(tampel::Utf8ToCp1251(utf8) == bytes && tampel::ExactCp1251(utf8) == bytes,
           "the code page's text comes back unchanged");
    Expect(tampel::EscapeMalformedUtf8(utf8) == utf8, "the code page's text is not escaped");

    // The bytes as UTF-8.
    Expect(tampel::ExactCp1251(bytes) == ExpectedExact(bytes),
           "exactly what the code page holds converts");
    Expect(tampel::Utf8ToCp1251(bytes) == ExpectedReplaced(bytes),
           "what the code page has not becomes '?'");
    Expect(tampel::EscapeMalformedUtf8(bytes) == ExpectedEscaped(bytes),
           "exactly the malformed bytes are escaped");
    return 0;
}
