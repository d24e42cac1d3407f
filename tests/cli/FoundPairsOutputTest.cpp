// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FoundPairsOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ByteOutput.h"
#include "Cp1251.h"
#include "CsvReader.h"

namespace tampel {
namespace {

class MemoryOutput final : public ByteOutput {
public:
    void Write(std::string_view bytes) override { this->bytes.append(bytes); }
    void Finish() override { finished = true; }
    std::string bytes;
    bool finished = false;
};

// The worked example: 1000, 1490 and 2000 Hz with IF 500 and D 10.
std::string Written(const FindOptions& options) {
    CrystalTable table;
    table.CrystalFreq[0] = 1000;
    table.CrystalFreq[1] = 1490;
    table.CrystalFreq[2] = 2000;
    table.CrystalCount = 3;
    MemoryOutput out;
    WriteFoundPairs(options, table, 500, 10, out);
    EXPECT_TRUE(out.finished);
    return out.bytes;
}

// Every line ends with CR LF, or (crlf false) with LF and no CR anywhere.
bool LinesEndWith(std::string_view bytes, bool crlf) {
    const auto lineFeeds = std::count(bytes.begin(), bytes.end(), '\n');
    const auto returns = std::count(bytes.begin(), bytes.end(), '\r');
    std::size_t pairs = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
         at = bytes.find("\r\n", at + 2))
        ++pairs;
    return lineFeeds > 0 && bytes.ends_with('\n') &&
           (crlf ? returns == lineFeeds && static_cast<long>(pairs) == lineFeeds : returns == 0);
}

// The line ends of each format under every other option: --utf8 changes the
// report alone, to UTF-8 with LF; CSV keeps CR LF and JSON LF.
TEST(WriteFoundPairs, EndsLinesAsEachFormatSaysUnderEveryOption) {
    struct Case {
        OutputFormat format;
        bool utf8;
        bool crlf;
    };
    for (const Case& c : {
             Case{OutputFormat::Report, false, true},
             Case{OutputFormat::Report, true, false},
             Case{OutputFormat::Csv, false, true},
             Case{OutputFormat::Csv, true, true},
             Case{OutputFormat::Json, false, false},
             Case{OutputFormat::Json, true, false},
         }) {
        for (const PairOrder order : {PairOrder::Natural, PairOrder::Deviation}) {
            for (const Side side : {Side::Low, Side::High}) {
                FindOptions options;
                options.format = c.format;
                options.utf8 = c.utf8;
                options.order = order;
                options.side = side;
                const std::string bytes = Written(options);
                const std::string name = "format " + std::to_string(static_cast<int>(c.format)) +
                                         (c.utf8 ? " --utf8" : "");
                EXPECT_TRUE(LinesEndWith(bytes, c.crlf)) << name;
                if (c.format == OutputFormat::Csv) {
                    EXPECT_NO_THROW(test::ReadCsv(bytes)) << name;
                }
            }
        }
    }
}

// --utf8 writes the report's very text, in UTF-8 with LF.
TEST(WriteFoundPairs, WritesTheReportInUtf8UnderUtf8) {
    FindOptions utf8;
    utf8.utf8 = true;
    std::string expected = Cp1251ToUtf8(Written({}));
    std::erase(expected, '\r');
    EXPECT_EQ(Written(utf8), expected);
}

}  // namespace
}  // namespace tampel
