// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The JSON writer writes its text itself: nlohmann-json, dumping the same
// values, checks every byte, and reads the document back.
#include "JsonMatches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tampel {
namespace {

// The lines each ended by LF, as tampel-find writes JSON.
class LfLines final : public LineSink {
public:
    // Keeps every line in one string, so the comparison covers the line breaks as well as the
    // text.
    void AddLine(std::string_view line) override { text.append(line).push_back('\n'); }
    std::string text;
};

// The document as the library dumps it, with a match a line.
std::string LibraryDump(Frequency intermediate, Frequency deviation, Side side,
                        const std::vector<PairMatch>& matches) {
    // An ordered_json keeps its keys as inserted. The plain json type sorts them, which would put
    // deviation_hz before harmonic in the records and fail the byte comparison.
    const nlohmann::ordered_json envelope = {{"if_hz", intermediate},
                                             {"max_deviation_hz", deviation},
                                             {"side", side == Side::Low ? "low" : "high"},
                                             {"matches", nlohmann::ordered_json::array()}};
    const std::string empty = envelope.dump();  // ..."matches":[]}
    // The dump ends in ]}, so this is the index of the ]: the first line keeps the opening [ and
    // the ]} is left for the last line.
    const std::size_t closing = empty.size() - 2;
    std::string text = empty.substr(0, closing) + "\n";
    for (const PairMatch& match : matches) {
        const nlohmann::ordered_json record = {{"harmonic", match.harmonic},
                                               {"rx_hz", match.rx},
                                               {"tx_hz", match.tx},
                                               {"deviation_hz", match.deviation}};
        // The address tells the last match, not its value: a list may hold equal matches, as the
        // test's does with longest, and each one but the last needs its comma.
        text += record.dump() + (&match == &matches.back() ? "\n" : ",\n");
    }
    return text + empty.substr(closing) + "\n";
}

TEST(JsonMatches, WritesWhatTheLibraryDumps) {
    struct Case {
        Frequency intermediate;
        Frequency deviation;
        Side side;
        std::vector<PairMatch> matches;
    };
    // INT32_MIN prints as -2147483648, the longest text a 32-bit integer can have.
    const PairMatch longest = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, Side::Low, -1, -1};
    for (const Case& c : {
             Case{465000, 500, Side::Low, {}},
             Case{-500, 0, Side::High, {{1, 26690000, 27155000, 0, Side::High, 0, 1}}},
             Case{INT32_MIN,
                  INT32_MAX,
                  Side::Low,
                  {{11, INT32_MIN, INT32_MAX, -INT32_MAX, Side::Low, 2, 3},
                   longest,
                   {1, -5, 7, 12, Side::Low, 4, 5},
                   longest}},
         }) {
        LfLines out;
        JsonMatches json(out, c.intermediate, c.deviation, c.side);
        for (const PairMatch& match : c.matches)
            json.AddMatch(match);
        // Called for the empty list too, and before the text is compared: without matches the
        // expected text is the envelope broken between [ and ]}.
        json.EndOfMatches();
        const std::string expected = LibraryDump(c.intermediate, c.deviation, c.side, c.matches);
        EXPECT_EQ(out.text, expected);
        // Parsing throws on text that is not JSON, and ordered objects also compare the order of
        // their keys.
        EXPECT_EQ(nlohmann::ordered_json::parse(out.text), nlohmann::ordered_json::parse(expected));
    }
}

}  // namespace
}  // namespace tampel
