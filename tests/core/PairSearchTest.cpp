// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PairSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "DeviationOrder.h"
#include "IntegerText.h"
#include "LineStore.h"
#include "MatchList.h"
#include "PairLines.h"
#include "TestFiles.h"

namespace tampel {
namespace {

// The values go to the front of the table's array and CrystalCount says how many of its slots
// count. std::copy checks no bounds, so the values must fit in CrystalFreq.
CrystalTable Table(const std::vector<Frequency>& values) {
    CrystalTable table;
    std::copy(values.begin(), values.end(), table.CrystalFreq.begin());
    table.CrystalCount = static_cast<std::int32_t>(values.size());
    return table;
}

struct Output {
    std::vector<std::string> results;
    std::vector<std::string> report;
    std::string reportText;
};

// Copies each line into a string of its own, because the stores are locals of Find and end when it
// returns.
std::vector<std::string> Lines(const LineStore& store) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.emplace_back(store.Line(i));
    return lines;
}

// The search as the window runs it: result and report lines.
Output Find(const std::vector<Frequency>& crystals, Frequency intermediate, Frequency deviation,
            Side side = Side::Low) {
    const CrystalTable table = Table(crystals);
    LineStore results;
    LineStore report;
    PairLines lines(table, results, report);
    FindPairs(table, intermediate, deviation, side, lines);
    return {Lines(results), Lines(report), std::string(report.Text())};
}

// Checks list.ended as well as returning the matches, so a search that does not signal its end
// fails here even if its matches are right.
std::vector<PairMatch> Matches(const std::vector<Frequency>& crystals, Frequency intermediate,
                               Frequency deviation, Side side) {
    test::MatchList list;
    FindPairs(Table(crystals), intermediate, deviation, side, list);
    EXPECT_TRUE(list.ended);
    return list.matches;
}

// TX comes before RX here, both as frequencies and as table positions, while a result row prints
// RX first: Match(1, 1490, 1000, 10, kLow, 1, 0) is the row "1000 / 1490".
PairMatch Match(int n, Frequency tx, Frequency rx, Frequency deviation, Side side, int txAt,
                int rxAt) {
    return {n, tx, rx, deviation, side, txAt, rxAt};
}

// The lines are compared as bytes in Windows-1251, so the UTF-8 literal is converted once here.
// Its leading blank separates the word from the harmonic's number.
const std::string kHarmonic = Utf8ToCp1251(" Гармоника");

TEST(FindPairs, WorkedExample) {
    const Output out = Find({1000, 1490, 2000}, 500, 10);
    EXPECT_EQ(out.results,
              (std::vector<std::string>{"         1" + kHarmonic, "1000 / 1490", "1490 / 2000",
                                        "         2" + kHarmonic, "1490 / 1000"}));
    EXPECT_EQ(out.report,
              (std::vector<std::string>{"                1" + kHarmonic, "RX->1000     TX->1490",
                                        "RX->1490     TX->2000", "                2" + kHarmonic,
                                        "RX->1490     TX->1000"}));
    EXPECT_EQ(out.reportText, test::Fixture("worked-example.tmv"));
    // Two headings of 27 bytes and three pairs of 21, each with a two-byte line end: 2 x 29 + 3 x
    // 23 = 127.
    EXPECT_EQ(out.reportText.size(), 127u);
}

TEST(FindPairs, DescribesEachMatchWithItsDeviation) {
    constexpr Side kLow = Side::Low;
    constexpr Side kHigh = Side::High;
    // Low side: RX = n x TX - IF; 1490 - 500 = 990, and 1000 lies 10 above it.
    EXPECT_EQ(Matches({1000, 1490, 2000}, 500, 10, kLow),
              (std::vector<PairMatch>{Match(1, 1490, 1000, 10, kLow, 1, 0),
                                      Match(1, 2000, 1490, -10, kLow, 2, 1),
                                      Match(2, 1000, 1490, -10, kLow, 0, 1)}));
    // High side: RX = n x TX + IF; 1000 + 500 = 1500, and 1490 lies 10 below it.
    EXPECT_EQ(Matches({1000, 1490, 2000}, 500, 10, kHigh),
              (std::vector<PairMatch>{Match(1, 1000, 1490, -10, kHigh, 0, 1),
                                      Match(1, 1490, 2000, 10, kHigh, 1, 2)}));
    EXPECT_EQ(Find({1000, 1490, 2000}, 500, 10, kHigh).results,
              (std::vector<std::string>{"         1" + kHarmonic, "1490 / 1000", "2000 / 1490"}));
    // The widest deviation there is, at both ends of the range.
    EXPECT_EQ(Matches({0, INT32_MAX}, 0, INT32_MAX, kLow)[1],
              Match(1, 0, INT32_MAX, INT32_MAX, kLow, 0, 1));
    // For harmonic 1 the matches run by TX, then by RX, so 0 with 0 is at index 0 and the two
    // mixed pairs, with the widest deviations, are at 1 and 2.
    EXPECT_EQ(Matches({0, INT32_MAX}, 0, INT32_MAX, kLow)[2],
              Match(1, INT32_MAX, 0, -INT32_MAX, kLow, 1, 0));
}

TEST(FindPairs, DeviationBoundsAreInclusive) {
    // The three pairs of this table each lie exactly 10 from their ideal RX, so D = 9 loses them
    // together, and without a match no heading is written either.
    EXPECT_TRUE(Find({1000, 1490, 2000}, 500, 9).results.empty());
    EXPECT_EQ(Find({1000, 1490, 2000}, 500, 10).results.size(), 5u);
    // D = 0 takes exact hits only; a negative D takes nothing.
    EXPECT_EQ(Find({1000, 1500}, 500, 0).results,
              (std::vector<std::string>{"         1" + kHarmonic, "1000 / 1500",
                                        "         2" + kHarmonic, "1500 / 1000"}));
    // With D = -1 a deviation would have to be at least 1 and at most -1, which no pair can meet,
    // not even the exact ones above.
    EXPECT_TRUE(Find({1000, 1500}, 500, -1).results.empty());
    EXPECT_TRUE(Find({1000, 1500}, 500, -1, Side::High).results.empty());
    EXPECT_TRUE(Find({}, 465000, 500).results.empty());
}

TEST(FindPairs, PairsACrystalWithItselfAndListsDuplicates) {
    const Output self = Find({7000}, 0, 0);
    EXPECT_EQ(self.results, (std::vector<std::string>{"         1" + kHarmonic, "7000 / 7000"}));
    // Matches go by position, not by value: two equal crystals make four ordered pairs, which with
    // the heading give five lines.
    const Output twice = Find({7000, 7000}, 0, 0);
    EXPECT_EQ(twice.results.size(), 5u);
    EXPECT_EQ(twice.results[1], twice.results[4]);
}

// The harmonics are 1 to 11: with IF 0, TX 1 MHz meets RX n MHz at harmonic n
// alone, so each RX up to 11 MHz is found once and 12 MHz never.
TEST(FindPairs, TriesHarmonics1To11) {
    std::vector<Frequency> crystals = {1000000};
    for (Frequency n = 2; n <= 12; ++n)
        crystals.push_back(n * 1000000);
    std::vector<int> harmonics;
    for (const PairMatch& match : Matches(crystals, 0, 0, Side::Low)) {
        if (match.tx == 1000000)
            harmonics.push_back(match.harmonic);
    }
    EXPECT_EQ(harmonics, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(FindPairs, ComputesExactlyWhereIntegersWouldWrap) {
    // 11 x 200 MHz - 10 wraps to -2,094,967,306 in 32 bits; exactly, no RX is near it.
    EXPECT_TRUE(Find({200000000, -2094967306}, 10, 0).results.empty());
    // 11 x 195,225,787 = 2,147,483,657 is beyond 32 bits, yet less IF = 20 it
    // lies within D = 10 of RX = 2,147,483,647.
    EXPECT_EQ(Find({195225787, 2147483647}, 20, 10).results,
              (std::vector<std::string>{"         11" + kHarmonic, "2147483647 / 195225787"}));
    // The same on the high side with IF = -20.
    EXPECT_EQ(Find({195225787, 2147483647}, -20, 10, Side::High).results,
              (std::vector<std::string>{"         11" + kHarmonic, "2147483647 / 195225787"}));
    // The widest values: the bounds lie beyond 32 bits on both sides.
    EXPECT_TRUE(Find({INT32_MIN}, INT32_MAX, INT32_MAX - 1).results.empty());
    // The ideal RX is -2,147,483,648 - 2,147,483,647 = -4,294,967,295, which lies exactly
    // INT32_MAX below the crystal. The deviation one smaller, just above, therefore misses and
    // this one hits.
    EXPECT_EQ(Find({INT32_MIN}, INT32_MAX, INT32_MAX).results,
              (std::vector<std::string>{"         1" + kHarmonic, "-2147483648 / -2147483648"}));
    EXPECT_EQ(
        Matches({INT32_MIN}, -INT32_MAX, INT32_MAX, Side::High),
        (std::vector<PairMatch>{Match(1, INT32_MIN, INT32_MIN, INT32_MAX, Side::High, 0, 0)}));
}

// The search against the plain definition, on random tables dense enough to
// give many matches at every harmonic: every ordered pair and harmonic is
// tested by the rule, and each match is compared in full.
class PlainDefinition : public testing::TestWithParam<Side> {};

TEST_P(PlainDefinition, AgreesWithTheSearch) {
    const Side side = GetParam();
    // The seed is fixed for each side, so a failing round comes up again on the next run with the
    // same standard library.
    std::mt19937 random(side == Side::Low ? 1251 : 866);
    for (int round = 0; round < 200; ++round) {
        const int count = static_cast<int>(random() % 40);
        // Four rounds make a cycle: 0 to 3000, 0 to 2,000,000,000, then the same two scales with
        // negative values too. The small scale gives dense matches, the large one products beyond
        // 32 bits.
        const Frequency scale = round % 2 == 0 ? 3000 : 2000000000;
        std::uniform_int_distribution<Frequency> value(round % 4 < 2 ? 0 : -scale, scale);
        std::vector<Frequency> crystals(count);
        for (auto& f : crystals)
            f = value(random);
        const Frequency intermediate = value(random);
        // Starts below zero so that some rounds have a deviation that must match nothing.
        const Frequency deviation =
            std::uniform_int_distribution<Frequency>(-10, scale / 4)(random);

        std::vector<PairMatch> expected;
        std::vector<std::string> expectedRows;
        // The nesting sets the expected order: harmonic, then TX position, then RX position.
        // Swapping the two inner loops would break the comparison with the search.
        for (int n = FirstHarmonic; n <= LastHarmonic; ++n) {
            bool header = false;
            for (int i = 0; i < count; ++i) {
                for (int j = 0; j < count; ++j) {
                    // Widened before the multiplication, since n * tx in 32 bits would overflow at
                    // the large scale.
                    const std::int64_t tx = crystals[i];
                    const std::int64_t rx = crystals[j];
                    const std::int64_t ideal =
                        side == Side::Low ? n * tx - intermediate : n * tx + intermediate;
                    if (rx - ideal < -std::int64_t{deviation} || rx - ideal > deviation)
                        continue;
                    // The cast loses nothing: the test above keeps the difference within the
                    // deviation, which is at most 500,000,000.
                    expected.push_back(Match(n, crystals[i], crystals[j],
                                             static_cast<Frequency>(rx - ideal), side, i, j));
                    // A heading is added at a harmonic's first match only, so a harmonic without
                    // matches leaves no row.
                    if (!header)
                        expectedRows.push_back("         " + std::to_string(n) + kHarmonic);
                    header = true;
                    expectedRows.push_back(FormatInteger(crystals[j]) + " / " +
                                           FormatInteger(crystals[i]));
                }
            }
        }
        ASSERT_EQ(Matches(crystals, intermediate, deviation, side), expected) << "round " << round;
        const Output out = Find(crystals, intermediate, deviation, side);
        ASSERT_EQ(out.results, expectedRows) << "round " << round;
        // Only the number of report lines is compared here; their text is checked in
        // WorkedExample.
        ASSERT_EQ(out.report.size(), expectedRows.size());

        // Ordered by deviation: each harmonic's matches sorted by |deviation|,
        // equal ones in the order above, the harmonics still ascending.
        auto sorted = expected;
        // The sort must be stable: deviations of 10 and -10 are equally far, and such a pair has
        // to stay in the order of the search.
        std::stable_sort(sorted.begin(), sorted.end(), [](const PairMatch& a, const PairMatch& b) {
            const auto distance = [](const PairMatch& m) {
                return std::abs(std::int64_t{m.deviation});
            };
            return a.harmonic != b.harmonic ? a.harmonic < b.harmonic : distance(a) < distance(b);
        });
        test::MatchList list;
        DeviationOrder order(list);
        FindPairs(Table(crystals), intermediate, deviation, side, order);
        // The order object is still alive here, so it must have passed its matches on by the end
        // of the search and not in its destructor.
        ASSERT_EQ(list.matches, sorted) << "round " << round;
        ASSERT_TRUE(list.ended);
    }
}

// The suffixes become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BothSides, PlainDefinition, testing::Values(Side::Low, Side::High),
                         [](const auto& info) {
                             return info.param == Side::Low ? "LowSide" : "HighSide";
                         });

}  // namespace
}  // namespace tampel
