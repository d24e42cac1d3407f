// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "IntegerText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Failure.h"

namespace tampel {
namespace {

using namespace std::string_literals;

// Checks the conversions between text and 32-bit integers in both directions. ParseInteger takes a
// whole text, IntegerTextScanner takes it in pieces and must agree with what a single piece gives,
// and FormatInteger and WriteInteger produce decimal text that ParseInteger reads back. Refused
// text raises a ConversionError whose message is compared in full, including how the text is
// quoted, cut and converted to UTF-8.
struct Valid {
    std::string text;
    std::int32_t value;
};

class ParseIntegerValid : public testing::TestWithParam<Valid> {};

TEST_P(ParseIntegerValid, GivesTheValue) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << GetParam().text;
}

// Leading blanks and zeros are accepted, and a NUL ends the text. Hexadecimal follows $, x, X, 0x
// or 0X and may fill all 32 bits, so $FFFFFFFF is -1 and $80000000 the lowest value, though
// decimal 2147483648 is out of range. The s suffix keeps the bytes after an embedded NUL in the
// string.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseIntegerValid,
    testing::Values(Valid{"465000", 465000}, Valid{" 12", 12}, Valid{"   007", 7}, Valid{"+7", 7},
                    Valid{"-7", -7}, Valid{"0", 0}, Valid{"-0", 0}, Valid{"+0", 0},
                    Valid{"2147483647", 2147483647},
                    Valid{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    Valid{"00000000002147483647", 2147483647},
                    Valid{"-00000000002147483648", INT32_MIN}, Valid{"$ff", 255}, Valid{"0x1F", 31},
                    Valid{"0X1f", 31}, Valid{"X10", 16}, Valid{"x10", 16},
                    Valid{"$7FFFFFFF", 2147483647}, Valid{"$FFFFFFFF", -1},
                    Valid{"$80000000", INT32_MIN}, Valid{"$00000000FF", 255}, Valid{"12\0x"s, 12},
                    Valid{" 5\0 trailing junk"s, 5}));

class ParseIntegerInvalid : public testing::TestWithParam<std::string> {};

TEST_P(ParseIntegerInvalid, FailsQuotingTheText) {
    const std::string& text = GetParam();
    try {
        ParseInteger(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
        // The quoted text is converted because messages are UTF-8 while the input is Windows-1251.
        // Plain ASCII, control characters included, comes through unchanged.
        EXPECT_EQ(error.what(), "'" + Cp1251ToUtf8(text) + "' is not a valid integer value");
    }
}

// 2147483648 and -2147483649 lie one past either end of the range, and $100000000 needs a 33rd
// bit. A sign is refused together with a hexadecimal prefix, and a blank is refused after the
// sign, the prefix or the digits. The literal with \xBF is split because a hex escape would
// otherwise swallow the digits 12 as its own.
INSTANTIATE_TEST_SUITE_P(Forms, ParseIntegerInvalid,
                         testing::Values("12 ", "", "   ", "\t12", "+-7", "--7", "- 7", "+ 7",
                                         "2147483648", "-2147483649", "99999999999", "$", "x", "0x",
                                         "$100000000", "-$10", "+0x10", "00x10", "1e3", "1,000",
                                         "12.5", "12a",
                                         "\xEF\xBB\xBF"
                                         "12",
                                         "12\r", "\x1A", "0x-1", "$ 1"));

TEST(ParseInteger, StopsAtNulForTheMessageToo) {
    EXPECT_THROW(
        {
            try {
                // The blank after the 1 makes the text invalid, and the quote ends at the NUL,
                // leaving out the x.
                ParseInteger("1 \0x"s);
            } catch (const ConversionError& error) {
                EXPECT_STREQ(error.what(), "'1 ' is not a valid integer value");
                // Thrown on so that EXPECT_THROW sees it; a call that threw nothing would fail
                // there.
                throw;
            }
        },
        ConversionError);
}

TEST(ParseInteger, QuotesWindows1251TextAsUtf8) {
    try {
        // The Windows-1251 bytes C3 and E0 are U+0413 and U+0430, which take two bytes each in
        // UTF-8: D0 93 and D0 B0.
        ParseInteger("\xC3\xE0");  // "Га"
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'\xD0\x93\xD0\xB0' is not a valid integer value");
    }
}

TEST(ParseInteger, QuotesALongTextByItsFirst256Bytes) {
    // Both texts are far out of range, so both are quoted. At 256 bytes the quote is whole and has
    // no dots; at 257 the final 8 is dropped and "..." takes its place.
    const std::string exactly256(256, '7');
    const std::string longer = exactly256 + "8";
    try {
        ParseInteger(exactly256);
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), "'" + exactly256 + "' is not a valid integer value");
    }
    try {
        ParseInteger(longer);
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), "'" + exactly256 + "...' is not a valid integer value");
    }
}

TEST(ParseInteger, AcceptsAnyNumberOfLeadingBlanksAndZeros) {
    // These 200002 bytes are a valid number: neither blanks nor leading zeros may count towards a
    // limit on digits.
    EXPECT_EQ(ParseInteger(std::string(100000, ' ') + std::string(100000, '0') + "42"), 42);
}

// The outcome of a conversion: the value's text or the message.
std::string Outcome(const IntegerTextScanner& scanner) {
    // Value throws for text that is not an integer. For valid text the result also carries
    // ValidText, so one comparison covers the value and the rebuilt text.
    try {
        return std::to_string(scanner.Value()) + " from '" + scanner.ValidText() + "'";
    } catch (const ConversionError& error) {
        return error.what();
    }
}

TEST(IntegerTextScanner, GivesTheValueFromPiecesAndRebuildsTheText) {
    // 602 bytes of valid text, which ValidText must give back whole although a message would quote
    // only 256.
    const std::string manyZeros = std::string(300, ' ') + std::string(300, '0') + "42";
    const std::string manyNines(300, '9');
    struct Case {
        std::string text;
        std::string outcome;
    };
    const Case cases[] = {
        {"465000", "465000 from '465000'"},
        {" 12", "12 from ' 12'"},
        {"   007", "7 from '   007'"},
        {"+7", "7 from '+7'"},
        {"-0", "0 from '-0'"},
        {"0", "0 from '0'"},
        {"00", "0 from '00'"},
        {"-2147483648", "-2147483648 from '-2147483648'"},
        {"2147483648", "'2147483648' is not a valid integer value"},
        {"$ff", "255 from '$ff'"},
        {"0x1F", "31 from '0x1F'"},
        {"0X1f", "31 from '0X1f'"},
        {"X10", "16 from 'X10'"},
        {"$00000000FF", "255 from '$00000000FF'"},
        {"$100000000", "'$100000000' is not a valid integer value"},
        {"00x10", "'00x10' is not a valid integer value"},
        {"0x", "'0x' is not a valid integer value"},
        {"+0x10", "'+0x10' is not a valid integer value"},
        {"12 ", "'12 ' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"12\0x"s, "12 from '12'"},
        {manyZeros, "42 from '" + manyZeros + "'"},
        {manyNines, "'" + std::string(256, '9') + "...' is not a valid integer value"},
        {"\xC3\xE0", "'\xD0\x93\xD0\xB0' is not a valid integer value"},  // "Га"
    };
    for (const Case& c : cases) {
        // The text in one piece sets the standard. For the empty text the loop below appends
        // nothing at all, so an untouched scanner must give the same message as one handed an
        // empty piece.
        IntegerTextScanner whole;
        whole.Append(c.text);
        EXPECT_EQ(Outcome(whole), c.outcome) << c.text;
        // Pieces of 1 part a prefix such as 0x from itself and from its digits. Pieces of 7 break
        // 2147483648 into 2147483 and 648, so the overflow shows only in the second.
        for (std::size_t pieceSize : {1u, 2u, 7u}) {
            IntegerTextScanner pieces;
            for (std::size_t at = 0; at < c.text.size(); at += pieceSize)
                pieces.Append(std::string_view(c.text).substr(at, pieceSize));
            EXPECT_EQ(Outcome(pieces), c.outcome) << c.text << " in pieces of " << pieceSize;
        }
    }
}

TEST(FormatInteger, WritesPlainDecimal) {
    struct Case {
        std::int32_t value;
        std::string_view text;
    };
    for (const Case& c : {Case{0, "0"}, Case{465000, "465000"}, Case{-1, "-1"},
                          Case{2147483647, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
        EXPECT_EQ(FormatInteger(c.value), c.text);
        char room[MaxIntegerLength];
        // WriteInteger returns the length, which bounds the view, so no terminating NUL is relied
        // on. The longest value, -2147483648, takes 11 characters.
        EXPECT_EQ(std::string_view(room, WriteInteger(room, c.value)), c.text);
    }
}

// Each number of digits: every power of ten and the number below it, of
// either sign.
TEST(WriteInteger, WritesEveryLengthAsToStringDoes) {
    // The power is 64 bits wide because the last step reaches 10000000000, which ends the loop but
    // would not fit in 32 bits.
    for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
        // For a power of 10 these are 9, 10, -10 and -9, the values on both sides of a change in
        // length. For 1 they are 0, 1, -1 and 0.
        for (const std::int64_t wide : {power - 1, power, -power, 1 - power}) {
            const auto value = static_cast<std::int32_t>(wide);
            char room[MaxIntegerLength];
            EXPECT_EQ(std::string_view(room, WriteInteger(room, value)), std::to_string(value));
        }
    }
}

TEST(FormatInteger, ParsesBackToTheSameValue) {
    // A stride of 458759 samples the whole range in 9363 values. The counter is 64 bits wide so
    // that it can pass INT32_MAX and end the loop.
    for (std::int64_t v = INT32_MIN; v <= INT32_MAX; v += 65537 * 7) {
        const auto value = static_cast<std::int32_t>(v);
        ASSERT_EQ(ParseInteger(FormatInteger(value)), value);
    }
    // The stride stops at 2147418110, so the upper end needs its own check.
    EXPECT_EQ(ParseInteger(FormatInteger(INT32_MAX)), INT32_MAX);
}

}  // namespace
}  // namespace tampel
