// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ListText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineStore.h"

namespace tampel {
namespace {

using namespace std::string_literals;

// Checks how raw list text is cut at its line breaks: NormaliseLineBreaks rewrites them as CR LF,
// and SplitRows hands the lines between them to a LineStore. Both take CR LF as one break and a
// lone CR or LF as one each, and both stop at the first NUL. Neither invents a break or a row
// after the last one.
TEST(NormaliseLineBreaks, MakesEveryBreakCrLf) {
    EXPECT_EQ(NormaliseLineBreaks("1\n2\n"), "1\r\n2\r\n");
    EXPECT_EQ(NormaliseLineBreaks("1\r2\r"), "1\r\n2\r\n");
    EXPECT_EQ(NormaliseLineBreaks("1\r\n2"), "1\r\n2");
    EXPECT_EQ(NormaliseLineBreaks("1\n\r2"), "1\r\n\r\n2");  // LF CR: two breaks
    EXPECT_EQ(NormaliseLineBreaks("1\r\r\n"), "1\r\n\r\n");
    // The break and the 45 after the NUL are dropped, so the result ends without CR LF.
    EXPECT_EQ(NormaliseLineBreaks("12\r\n3\0\r\n45"s), "12\r\n3");
    EXPECT_EQ(NormaliseLineBreaks(""), "");
}

std::vector<std::string> Rows(std::string_view bytes) {
    LineStore store;
    SplitRows(bytes, store);
    std::vector<std::string> rows;
    // Copied into strings, because the store that holds the text goes away on return.
    for (std::size_t i = 0; i < store.Count(); ++i)
        rows.emplace_back(store.Line(i));
    return rows;
}

TEST(SplitRows, EndsLinesAtCrLfOrEither) {
    using Rows_ = std::vector<std::string>;
    EXPECT_EQ(Rows("1\r\n2\r\n"), (Rows_{"1", "2"}));
    EXPECT_EQ(Rows("1\r\n2"), (Rows_{"1", "2"}));
    EXPECT_EQ(Rows("1\r2\n3"), (Rows_{"1", "2", "3"}));
    EXPECT_EQ(Rows("1\r\n\r\n"), (Rows_{"1", ""}));  // two Enters after the last line
    EXPECT_EQ(Rows("\r\n"), (Rows_{""}));
    EXPECT_EQ(Rows("1\n\r2"), (Rows_{"1", "", "2"}));
    EXPECT_EQ(Rows("1\r\n2\0\r\n3"s), (Rows_{"1", "2"}));
    // Empty text has no rows, while a lone break makes one empty row.
    EXPECT_EQ(Rows(""), Rows_{});
}

}  // namespace
}  // namespace tampel
