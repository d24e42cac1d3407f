#include "PairSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "IntegerText.h"
#include "LineStore.h"
#include "TestFiles.h"

namespace tampel {
namespace {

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

Output Find(const std::vector<Frequency>& crystals, Frequency intermediate, Frequency deviation) {
    LineStore results;
    LineStore report;
    FindPairs(Table(crystals), intermediate, deviation, results, report);
    Output out;
    for (std::size_t i = 0; i < results.Count(); ++i)
        out.results.emplace_back(results.Line(i));
    for (std::size_t i = 0; i < report.Count(); ++i)
        out.report.emplace_back(report.Line(i));
    out.reportText = report.Text();
    return out;
}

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
    EXPECT_EQ(out.reportText.size(), 127u);
}

TEST(FindPairs, DeviationBoundsAreInclusive) {
    EXPECT_TRUE(Find({1000, 1490, 2000}, 500, 9).results.empty());
    EXPECT_EQ(Find({1000, 1490, 2000}, 500, 10).results.size(), 5u);
    // D = 0 takes exact hits only; a negative D takes nothing.
    EXPECT_EQ(Find({1000, 1500}, 500, 0).results,
              (std::vector<std::string>{"         1" + kHarmonic, "1000 / 1500",
                                        "         2" + kHarmonic, "1500 / 1000"}));
    EXPECT_TRUE(Find({1000, 1500}, 500, -1).results.empty());
    EXPECT_TRUE(Find({}, 465000, 500).results.empty());
}

TEST(FindPairs, PairsACrystalWithItselfAndListsDuplicates) {
    const Output self = Find({7000}, 0, 0);
    EXPECT_EQ(self.results, (std::vector<std::string>{"         1" + kHarmonic, "7000 / 7000"}));
    const Output twice = Find({7000, 7000}, 0, 0);
    EXPECT_EQ(twice.results.size(), 5u);
    EXPECT_EQ(twice.results[1], twice.results[4]);
}

TEST(FindPairs, ComputesExactlyWhereIntegersWouldWrap) {
    // 11 x 200 MHz - 10 wraps to -2,094,967,306 in 32 bits; exactly, no RX is near it.
    EXPECT_TRUE(Find({200000000, -2094967306}, 10, 0).results.empty());
    // 11 x 195,225,787 = 2,147,483,657 is beyond 32 bits, yet less IF = 20 it
    // lies within D = 10 of RX = 2,147,483,647.
    EXPECT_EQ(Find({195225787, 2147483647}, 20, 10).results,
              (std::vector<std::string>{"         11" + kHarmonic, "2147483647 / 195225787"}));
    // The widest values: the bounds lie beyond 32 bits on both sides.
    EXPECT_TRUE(Find({INT32_MIN}, INT32_MAX, INT32_MAX - 1).results.empty());
    EXPECT_EQ(Find({INT32_MIN}, INT32_MAX, INT32_MAX).results,
              (std::vector<std::string>{"         1" + kHarmonic, "-2147483648 / -2147483648"}));
}

// The search against the plain definition, on random tables dense enough to
// give many matches at every harmonic.
TEST(FindPairs, AgreesWithThePlainDefinition) {
    std::mt19937 random(1251);
    for (int round = 0; round < 200; ++round) {
        const int count = static_cast<int>(random() % 40);
        const Frequency scale = round % 2 == 0 ? 3000 : 2000000000;
        std::uniform_int_distribution<Frequency> value(round % 4 < 2 ? 0 : -scale, scale);
        std::vector<Frequency> crystals(count);
        for (auto& f : crystals)
            f = value(random);
        const Frequency intermediate = value(random);
        const Frequency deviation =
            std::uniform_int_distribution<Frequency>(-10, scale / 4)(random);

        std::vector<std::string> expected;
        for (std::int64_t n = 1; n <= 11; ++n) {
            bool header = false;
            for (Frequency tx : crystals) {
                for (Frequency rx : crystals) {
                    const std::int64_t v = n * tx - intermediate;
                    if (v < std::int64_t{rx} - deviation || v > std::int64_t{rx} + deviation)
                        continue;
                    if (!header)
                        expected.push_back("         " + std::to_string(n) + kHarmonic);
                    header = true;
                    expected.push_back(FormatInteger(rx) + " / " + FormatInteger(tx));
                }
            }
        }
        const Output out = Find(crystals, intermediate, deviation);
        ASSERT_EQ(out.results, expected) << "round " << round;
        ASSERT_EQ(out.report.size(), expected.size());
    }
}

}  // namespace
}  // namespace tampel
