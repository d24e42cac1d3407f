// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace tampel {
namespace {

// Checks the conversions between code page 1251 and UTF-8 in both directions, and the rule that
// puts a full stop after a message. Utf8ToCp1251 replaces what the code page cannot hold with a
// question mark, while ExactCp1251 gives no value at all for such text. The expected code page
// bytes are spelled as escapes, the UTF-8 side mostly as plain text.
TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, MapsTheCodePage) {
    EXPECT_EQ(Cp1251ToUtf8("\xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0"), "Гармоника");
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9\x88"), "Ёё№€");
    // Byte 0x98 has no character in the code page. It becomes U+0098, which keeps the round trip
    // whole for all 256 bytes.
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_EQ(Utf8ToCp1251("Тампел"), "\xD2\xE0\xEC\xEF\xE5\xEB");
}

TEST(Cp1251, WritesWhatItCannotHoldAsQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD"
                           "b"),
              "a?b");                                  // a CJK character
    EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x93\xBB"), "?");  // a radio emoji
    // The lone 0xFF and the cut-off 0xC3 give one question mark each, and the y between them
    // survives.
    EXPECT_EQ(Utf8ToCp1251("x\xFFy\xC3"), "x?y?");     // malformed
}

TEST(Cp1251, ConvertsExactlyOrNotAtAll) {
    EXPECT_EQ(ExactCp1251("Тампел 1\xC2\x98"), "\xD2\xE0\xEC\xEF\xE5\xEB 1\x98");
    // Empty text is a value of its own, not a refusal.
    EXPECT_EQ(ExactCp1251(""), "");
    // Tag characters (U+E0000-E007F) too, which some converters drop unseen.
    for (const char* refused : {"a\xE4\xB8\xAD", "\xF0\x9F\x93\xBB", "x\xFFy", "\xC0\x80", "1?\xC3",
                                "\xF3\xA0\x80\x93", "1\xF3\xA0\x81\xBF"})
        EXPECT_EQ(ExactCp1251(refused), std::nullopt) << refused;
}

TEST(WithFullStop, AddsAFullStopAfterCodesAboveIt) {
    EXPECT_EQ(WithFullStop("File not found"), "File not found.");
    EXPECT_EQ(WithFullStop("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(WithFullStop("I/O error 5"), "I/O error 5.");
    EXPECT_EQ(WithFullStop("path/"), "path/.");
    EXPECT_EQ(WithFullStop("colon:"), "colon:.");
    // The last byte here is 0x8B in UTF-8, which must count as above the full stop, not as a
    // negative char.
    EXPECT_EQ(WithFullStop("Кварцы"), "Кварцы.");
    EXPECT_EQ(WithFullStop("Stream write error"), "Stream write error.");
    // Apart from the empty text, these end in a code no higher than the full stop's 0x2E: the
    // hyphen is 0x2D and stays bare, the slash is 0x2F and gets one.
    for (const char* unchanged : {"", "Done.", "a,", "a-", "(a)", "'a'", "\"a\"", "Stop!", "a ",
                                  "#", "$", "%", "&", "*", "+", "tab\t"}) {
        EXPECT_EQ(WithFullStop(unchanged), unchanged);
    }
}

}  // namespace
}  // namespace tampel
