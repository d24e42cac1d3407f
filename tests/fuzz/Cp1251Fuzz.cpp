// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Windows-1251 conversion on any bytes, against the C library's iconv: every
// byte string converts to well-formed UTF-8 and back unchanged; UTF-8 that
// the code page can hold converts exactly and back, and any other is refused
// by ExactCp1251 rather than replaced; bytes that are not UTF-8 are escaped,
// well-formed text is not.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Expect.h"

namespace {

using tampel::fuzz::Expect;

// 0x98 is unassigned in the code page, and so unknown to iconv; the program
// maps it to U+0098 both ways.
constexpr std::string_view kUnassignedUtf8 = "\xC2\x98";
constexpr char kUnassigned = '\x98';

// The text converted by iconv; nothing where iconv refuses it.
std::optional<std::string> Iconv(const char* from, const char* to, std::string_view text) {
    const iconv_t conversion = iconv_open(to, from);
    Expect(conversion != reinterpret_cast<iconv_t>(-1), "iconv knows the encodings");
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(conversion, &in, &inLeft, &at, &outLeft);
    iconv_close(conversion);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// UTF-8 of each byte of the code page, as iconv gives it.
const std::array<std::string, 256>& Utf8OfBytes() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> utf8;
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            utf8[b] = byte == kUnassigned ? std::string(kUnassignedUtf8)
                                          : Iconv("CP1251", "UTF-8", {&byte, 1}).value();
        }
        return utf8;
    }();
    return table;
}

// The code page's bytes for UTF-8 text by iconv, U+0098 as 0x98; nothing for
// text that is not UTF-8 or holds a character the code page has not.
std::optional<std::string> IconvCp1251(std::string_view utf8) {
    std::string bytes;
    for (;;) {
        const std::size_t unassigned = utf8.find(kUnassignedUtf8);
        const std::optional<std::string> piece =
            Iconv("UTF-8", "CP1251", utf8.substr(0, unassigned));
        if (!piece)
            return std::nullopt;
        bytes += *piece;
        if (unassigned == std::string_view::npos)
            return bytes;
        bytes += kUnassigned;
        utf8.remove_prefix(unassigned + kUnassignedUtf8.size());
    }
}

bool WellFormed(std::string_view utf8) {
    return Iconv("UTF-8", "UTF-32LE", utf8).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes = tampel::fuzz::AsText(data, size);

    // The bytes as the code page's text.
    std::string expectedUtf8;
    for (const unsigned char byte : bytes)
        expectedUtf8 += Utf8OfBytes()[byte];
    const std::string utf8 = tampel::Cp1251ToUtf8(bytes);
    Expect(utf8 == expectedUtf8, "each byte becomes its character");
    Expect(tampel::Utf8ToCp1251(utf8) == bytes && tampel::ExactCp1251(utf8) == bytes,
           "the code page's text comes back unchanged");
    Expect(tampel::EscapeMalformedUtf8(utf8) == utf8, "the conversion writes well-formed UTF-8");

    // The bytes as UTF-8.
    const std::optional<std::string> exact = tampel::ExactCp1251(bytes);
    Expect(exact == IconvCp1251(bytes), "exactly what the code page holds converts");
    const std::string replaced = tampel::Utf8ToCp1251(bytes);
    if (exact) {
        Expect(replaced == *exact && tampel::Cp1251ToUtf8(*exact) == bytes,
               "what converts comes back unchanged");
    } else {
        Expect(tampel::Cp1251ToUtf8(replaced) != bytes,
               "a refusal is of text that cannot come back");
    }
    const std::string escaped = tampel::EscapeMalformedUtf8(bytes);
    Expect((escaped == bytes) == WellFormed(bytes), "exactly the malformed bytes are escaped");
    Expect(WellFormed(escaped), "the escaped text is well-formed");
    return 0;
}
