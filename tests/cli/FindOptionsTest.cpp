// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FindOptions.h"

#include <gtest/gtest.h>

#include "Failure.h"

namespace tampel {
namespace {

// Numeric options are compared as text here because parsing leaves them as strings; NumberOption
// turns them into integers in a separate step.
TEST(ParseFindOptions, TakesDefaultsAndBothValueForms) {
    const FindOptions defaults = ParseFindOptions({});
    EXPECT_EQ(defaults.intermediate, "465000");
    EXPECT_EQ(defaults.deviation, "500");
    EXPECT_EQ(defaults.crystalFile, "Tampel.dat");
    EXPECT_FALSE(defaults.outputFile);
    EXPECT_FALSE(defaults.utf8);
    EXPECT_FALSE(defaults.version);
    EXPECT_EQ(defaults.side, Side::Low);
    EXPECT_EQ(defaults.order, PairOrder::Natural);
    EXPECT_EQ(defaults.format, OutputFormat::Report);

    // "--if" takes the next argument even though it starts with a dash, and "--deviation=" gives
    // an empty string, which must not fall back to the default "500".
    const FindOptions given =
        ParseFindOptions({"--if", "-5", "--deviation=", "-o", "out.tmv", "--utf8", "--side", "high",
                          "--sort=deviation", "--format", "json", "list.dat"});
    EXPECT_EQ(given.intermediate, "-5");
    EXPECT_EQ(given.deviation, "");
    EXPECT_EQ(given.outputFile, "out.tmv");
    EXPECT_TRUE(given.utf8);
    EXPECT_EQ(given.side, Side::High);
    EXPECT_EQ(given.order, PairOrder::Deviation);
    EXPECT_EQ(given.format, OutputFormat::Json);
    EXPECT_EQ(given.crystalFile, "list.dat");

    // After "--" nothing is read as an option, so "-odd.dat" becomes the list instead of being
    // refused as unknown.
    const FindOptions equals = ParseFindOptions({"--if=-5", "--output=r", "--side=low", "--sort",
                                                 "natural", "--format=csv", "--", "-odd.dat"});
    EXPECT_EQ(equals.intermediate, "-5");
    EXPECT_EQ(equals.outputFile, "r");
    EXPECT_EQ(equals.side, Side::Low);
    EXPECT_EQ(equals.order, PairOrder::Natural);
    EXPECT_EQ(equals.format, OutputFormat::Csv);
    EXPECT_EQ(equals.crystalFile, "-odd.dat");
    // Report is also the default, so this shows only that the word is accepted.
    EXPECT_EQ(ParseFindOptions({"--format", "report"}).format, OutputFormat::Report);
    EXPECT_TRUE(ParseFindOptions({"--help"}).help);
    EXPECT_TRUE(ParseFindOptions({"--version"}).version);
}

// A value is kept as typed, leading '-' and blanks included, to be converted
// later; a repeated option's last value counts; "-" names standard input as
// the list.
TEST(ParseFindOptions, KeepsValuesAsTypedAndTakesDashAsTheList) {
    struct Case {
        std::vector<std::string> args;
        std::string intermediate;
        std::string deviation;
        std::string list;
    };
    // Position decides what a lone "-" means: straight after "--deviation" it is that option's
    // value and the list stays Tampel.dat, but in "--deviation -5 -" the value is already taken,
    // so it becomes the list. After "--" even "--deviation" is a file name.
    for (const Case& c : {
             Case{{"--deviation", "-5"}, "465000", "-5", "Tampel.dat"},
             Case{{"--deviation=-5"}, "465000", "-5", "Tampel.dat"},
             Case{{"--deviation", "5", "--deviation", " -07"}, "465000", " -07", "Tampel.dat"},
             Case{{"--if", "-0", "--if=-$10", "--deviation", "-"}, "-$10", "-", "Tampel.dat"},
             Case{{"-"}, "465000", "500", "-"},
             Case{{"--deviation", "-5", "-"}, "465000", "-5", "-"},
             Case{{"--", "-"}, "465000", "500", "-"},
             Case{{"--", "--deviation"}, "465000", "500", "--deviation"},
         }) {
        const FindOptions options = ParseFindOptions(c.args);
        // The first argument labels a failure, so every case needs at least one.
        EXPECT_EQ(options.intermediate, c.intermediate) << c.args[0];
        EXPECT_EQ(options.deviation, c.deviation) << c.args[0];
        EXPECT_EQ(options.crystalFile, c.list) << c.args[0];
    }
    // The kept text "-5" also passes the second step and comes out as a negative number.
    EXPECT_EQ(NumberOption(ParseFindOptions({"--deviation", "-5"}).deviation), -5);
}

TEST(ParseFindOptions, RefusesWhatItDoesNotKnowAndSaysWhat) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The message names the option without its value, so "--side=" is reported as --side with ''
    // quoted. A missing value and an empty one differ: "-o" alone needs a value, while "-o" with
    // "" is told to give a file name. Choice words are case-sensitive, hence the refusal of "CSV".
    for (const Case& c : {
             Case{{"--frequency", "1"}, "unknown option --frequency"},
             Case{{"--if"}, "--if needs a value"},
             Case{{"-o"}, "-o needs a value"},
             Case{{"-o", ""}, "-o takes a file name"},
             Case{{"a.dat", "b.dat"}, "one crystal list only, not also 'b.dat'"},
             Case{{"--utf8=yes"}, "--utf8 takes no value"},
             Case{{"--version=1"}, "--version takes no value"},
             Case{{"--side", "middle"}, "--side takes low or high, not 'middle'"},
             Case{{"--side="}, "--side takes low or high, not ''"},
             Case{{"--sort", "best"}, "--sort takes natural or deviation, not 'best'"},
             Case{{"--format=CSV"}, "--format takes report, csv or json, not 'CSV'"},
             Case{{"--format"}, "--format needs a value"},
         }) {
        // ADD_FAILURE records an accepted case and lets the loop go on to the next. Only
        // UsageError is caught, so an exception of another type fails the test.
        try {
            ParseFindOptions(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(NumberOption, ConvertsTheProgramsTextAndQuotesWhatItRefusesAsGiven) {
    EXPECT_EQ(NumberOption("465000"), 465000);
    // A leading blank is allowed and "$" marks hexadecimal; the 32 set bits, read as a signed
    // 32-bit number, are -1.
    EXPECT_EQ(NumberOption(" $FFFFFFFF"), -1);
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The refused text must come back in UTF-8 as it was given, even where Windows-1251 has no
    // such character. Bytes that are not valid UTF-8 are spelled out instead: C0 80 becomes the
    // eight visible characters \xC0\x80. Empty text is refused too, and quoted as ''.
    for (const Case& c : {
             Case{"5✓", "5✓"},  // not in Windows-1251
             Case{"Гц", "Гц"},
             Case{"1\xC0\x80", "1\\xC0\\x80"},  // an overlong NUL
             Case{"", ""},
         }) {
        try {
            NumberOption(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + c.quoted + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace tampel
