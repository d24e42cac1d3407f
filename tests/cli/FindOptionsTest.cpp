#include "FindOptions.h"

#include <gtest/gtest.h>

namespace tampel {
namespace {

TEST(ParseFindOptions, TakesDefaultsAndBothValueForms) {
    const auto defaults = ParseFindOptions({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->intermediate, "465000");
    EXPECT_EQ(defaults->deviation, "500");
    EXPECT_EQ(defaults->crystalFile, "Tampel.dat");
    EXPECT_FALSE(defaults->outputFile);
    EXPECT_FALSE(defaults->utf8);
    EXPECT_FALSE(defaults->version);

    const auto given =
        ParseFindOptions({"--if", "-5", "--deviation=", "-o", "out.tmv", "--utf8", "list.dat"});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->intermediate, "-5");
    EXPECT_EQ(given->deviation, "");
    EXPECT_EQ(given->outputFile, "out.tmv");
    EXPECT_TRUE(given->utf8);
    EXPECT_EQ(given->crystalFile, "list.dat");

    const auto equals = ParseFindOptions({"--if=-5", "--output=r", "--", "-odd.dat"});
    ASSERT_TRUE(equals);
    EXPECT_EQ(equals->intermediate, "-5");
    EXPECT_EQ(equals->outputFile, "r");
    EXPECT_EQ(equals->crystalFile, "-odd.dat");
    EXPECT_TRUE(ParseFindOptions({"--help"})->help);
    EXPECT_TRUE(ParseFindOptions({"--version"})->version);
}

TEST(ParseFindOptions, RefusesWhatItDoesNotKnow) {
    EXPECT_FALSE(ParseFindOptions({"--frequency", "1"}));
    EXPECT_FALSE(ParseFindOptions({"--if"}));
    EXPECT_FALSE(ParseFindOptions({"-o"}));
    EXPECT_FALSE(ParseFindOptions({"-o", ""}));
    EXPECT_FALSE(ParseFindOptions({"a.dat", "b.dat"}));
    EXPECT_FALSE(ParseFindOptions({"--utf8=yes"}));
    EXPECT_FALSE(ParseFindOptions({"--version=1"}));
}

}  // namespace
}  // namespace tampel
