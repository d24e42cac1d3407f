// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// What becomes of matches after the search: the order by deviation, CSV
// records, and the result rows read back.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CsvMatches.h"
#include "CsvReader.h"
#include "DeviationOrder.h"
#include "LineStore.h"
#include "MatchList.h"
#include "PairLines.h"
#include "PairSearch.h"
#include "ResultRows.h"

namespace tampel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Follows matches through what consumes them: DeviationOrder sorts them, CsvMatches writes them as
// records, and PairLines writes result and report lines from which ResultRows rebuilds them.
// Expected values come from hand-made matches or from a second run of the same search into a
// MatchList. Match fills in the low side and positions of -1, so only the harmonic, the
// frequencies and the deviation vary.
PairMatch Match(int n, Frequency tx, Frequency rx, Frequency deviation) {
    return {n, tx, rx, deviation, Side::Low, -1, -1};
}

TEST(DeviationOrder, SortsEachHarmonicKeepingTiesInTheirOrder) {
    test::MatchList list;
    DeviationOrder order(list);
    // The rx values number the matches in the order given, so the receivers below name them
    // directly.
    const std::vector<PairMatch> given = {
        Match(1, 10, 1, 5),  Match(1, 10, 2, -3), Match(1, 11, 3, 3),  Match(1, 11, 4, 0),
        Match(1, 12, 5, -5), Match(3, 10, 6, 7),  Match(3, 10, 7, -1), Match(3, 12, 8, 1)};
    for (const PairMatch& match : given)
        order.AddMatch(match);
    // A harmonic is held back until its last match is known. The first match of harmonic 3
    // releases the five of harmonic 1, and EndOfMatches releases the rest.
    EXPECT_EQ(list.matches.size(), 5u) << "the first harmonic goes on when the next begins";
    order.EndOfMatches();
    EXPECT_TRUE(list.ended);
    std::vector<Frequency> receivers;
    for (const PairMatch& match : list.matches)
        receivers.push_back(match.rx);
    // Sorted by the size of the deviation without its sign: 0, -3, 3, 5, -5 for harmonic 1, then
    // -1, 1, 7 for harmonic 3. Equal sizes keep their order, so 2 stays before 3, and 1 before 5.
    EXPECT_EQ(receivers, (std::vector<Frequency>{4, 2, 3, 1, 5, 7, 8, 6}));
}

TEST(CsvReader, RefusesWhatIsNotRfc4180) {
    // Inside quotes a doubled quote stands for one, and commas and line breaks are plain text. An
    // empty first field still counts as a field.
    EXPECT_EQ(test::ReadCsv("a,\"b \"\"c\"\",\r\nd\"\r\n,1\r\n"),
              (Rows{{"a", "b \"c\",\r\nd"}, {"", "1"}}));
    // In turn: a bare LF, no final break, a quote inside an unquoted field, a quote never closed,
    // records of unequal width, and a lone CR.
    for (const char* bad : {"a,b\n", "a,b", "a\"b\r\n", "\"a\r\n", "a,b\r\nc\r\n", "a\rb\r\n"})
        EXPECT_THROW(test::ReadCsv(bad), std::runtime_error) << bad;
}

TEST(CsvMatches, WritesAHeaderAndARecordAMatch) {
    LineStore csv;
    CsvMatches records(csv);
    // The header is there before the first match, so a search that finds nothing still gives a
    // valid table.
    EXPECT_EQ(test::ReadCsv(csv.Text()), (Rows{{"harmonic", "rx_hz", "tx_hz", "deviation_hz"}}));
    // Match takes tx before rx, but the record puts rx first, so 27225000 comes out ahead of
    // 9230000.
    records.AddMatch(Match(3, 9230000, 27225000, 0));
    records.AddMatch(Match(11, INT32_MIN, INT32_MAX, -INT32_MAX));
    records.AddMatch(Match(1, -5, 7, 12));
    // Four fields of 11 characters, three commas and CR LF make 49 bytes.
    records.AddMatch(Match(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN));  // the longest record
    records.EndOfMatches();
    EXPECT_EQ(test::ReadCsv(csv.Text()),
              (Rows{{"harmonic", "rx_hz", "tx_hz", "deviation_hz"},
                    {"3", "27225000", "9230000", "0"},
                    {"11", "2147483647", "-2147483648", "-2147483647"},
                    {"1", "7", "-5", "12"},
                    {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}}));
}

TEST(ReadReportPair, ReadsOnlyReportPairLines) {
    struct Case {
        const char* line;
        std::optional<std::pair<Frequency, Frequency>> pair;
    };
    // Exactly five blanks must part the two halves, and nothing may stand before or after them.
    // The numbers are plain decimal within 32 bits, so -2147483648 is read while 2147483648 and
    // $5DC are not.
    for (const Case& c : {
             Case{"RX->1000     TX->1490", std::pair{1000, 1490}},
             Case{"RX->-2147483648     TX->2147483647", std::pair{INT32_MIN, INT32_MAX}},
             Case{"RX->0     TX->-7", std::pair{0, -7}},
             Case{"                1 \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0", std::nullopt},
             Case{"1000 / 1490", std::nullopt},
             Case{"RX->1000     TX->1490 ", std::nullopt},
             Case{"RX->1000    TX->1490", std::nullopt},
             Case{" RX->1000     TX->1490", std::nullopt},
             Case{"RX->1000     TX->$5DC", std::nullopt},
             Case{"RX->2147483648     TX->1", std::nullopt},
             Case{"RX->     TX->1", std::nullopt},
             Case{"", std::nullopt},
         }) {
        const auto read = ReadReportPair(c.line);
        EXPECT_EQ(read ? std::optional(std::pair{read->rx, read->tx}) : std::nullopt, c.pair)
            << c.line;
    }
}

// Lines that are neither a report's pair nor its header stay as they are.
TEST(ResultLineOf, LeavesOtherLinesAsTheyAre) {
    for (const char* line : {"", "1000 / 1490", "       x", "RX->1000     TX->", "         1 \xC3"})
        EXPECT_EQ(ResultLineOf(line), line);
}

// The result rows of a search, read back from its report lines, tell the
// search's matches.
TEST(ResultRows, ReadsTheMatchesBackFromTheRows) {
    CrystalTable table;
    table.CrystalCount = 40;
    // 7 and 40 share no factor, so (i * 7) % 40 takes each value from 0 to 39 once, out of order.
    // The table gets 40 different frequencies from 1000 to 2443, with 1259 second.
    for (int i = 0; i < table.CrystalCount; ++i)
        table.CrystalFreq[static_cast<std::size_t>(i)] = 1000 + 37 * ((i * 7) % 40);
    for (const Side side : {Side::Low, Side::High}) {
        // The sign goes with the side: the high side is searched with a negative intermediate
        // frequency.
        const Frequency intermediate = side == Side::Low ? 500 : -500;
        test::MatchList found;
        FindPairs(table, intermediate, 400, side, found);
        LineStore results;
        LineStore report;
        PairLines lines(table, results, report);
        // The same search again, now written as lines, so found can serve as the measure for what
        // is read back.
        FindPairs(table, intermediate, 400, side, lines);
        // Several groups are needed, or the step from one header to the next would go untested.
        ASSERT_GT(lines.Groups().size(), 2u);
        ASSERT_GT(results.Count(), 200u);  // rows beyond the first blocks of the store

        // Each result row reads back from the report line written with it.
        ASSERT_EQ(report.Count(), results.Count());
        for (std::size_t row = 0; row < results.Count(); ++row)
            ASSERT_EQ(ResultLineOf(report.Line(row)), results.Line(row)) << row;

        // Only the groups are given here, not the text; Replay and MatchAt receive the report
        // lines when they are called.
        const ResultRows rows(intermediate, side, lines.Groups());
        test::MatchList replayed;
        rows.Replay(report, replayed);
        EXPECT_TRUE(replayed.ended);
        std::vector<PairMatch> readBack;
        for (std::size_t row = 0; row < results.Count(); ++row) {
            const auto group = rows.GroupOf(row);
            ASSERT_TRUE(group);
            const auto match = rows.MatchAt(row, report.Line(row));
            // Within a group the header row, and no other, gives no match.
            EXPECT_EQ(row == group->headerRow, !match) << row;
            if (!match)
                continue;
            EXPECT_EQ(match->harmonic, group->harmonic);
            readBack.push_back(*match);
        }
        // The row just past the last belongs to no group.
        EXPECT_FALSE(rows.GroupOf(results.Count()));
        // Reading row by row and replaying the whole report must agree, in order as well.
        EXPECT_EQ(readBack, replayed.matches);
        ASSERT_EQ(readBack.size(), found.matches.size());
        for (std::size_t k = 0; k < readBack.size(); ++k) {
            PairMatch expected = found.matches[k];
            // The lines carry frequencies but no table positions, so matches read back have -1
            // there and the found ones are levelled to that before comparing.
            expected.txPosition = expected.rxPosition = -1;
            EXPECT_EQ(readBack[k], expected) << k;
        }
    }
}

}  // namespace
}  // namespace tampel
