// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LineStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tampel {
namespace {

// Fills a LineStore and compares what comes back line by line through Line and joined through
// Text, where each line is followed by CR LF, the last one too. Lines enter through AddLine,
// either from the caller's memory or from room that LineRoom lent beforehand. The later tests push
// the store through growth, reuse after Clear and very large contents.
TEST(LineStore, HoldsLinesAndTheirText) {
    LineStore store;
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Text(), "");
    store.AddLine("first");
    store.AddLine("");
    store.AddLine("\xC3\xE0 third");
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.Line(0), "first");
    EXPECT_EQ(store.Line(1), "");
    EXPECT_EQ(store.Line(2), "\xC3\xE0 third");
    EXPECT_EQ(store.Text(), "first\r\n\r\n\xC3\xE0 third\r\n");
}

TEST(LineStore, ClearsAndFillsAgain) {
    LineStore store;
    store.AddLine("old");
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Text(), "");
    store.AddLine("new");
    EXPECT_EQ(store.Line(0), "new");
    EXPECT_EQ(store.Text(), "new\r\n");
}

// Lines stay intact while the buffer grows from small pages into huge ones,
// every other one built in the room the store gives instead of copied in.
TEST(LineStore, KeepsEveryLineWhileItGrows) {
    for (const std::size_t lines : {1u, 40u, 300u, 2000u, 5000u}) {
        LineStore store;
        const auto lineOf = [](std::size_t i) {
            // The number identifies the line, and the tail runs from 0 to 996 characters, so
            // lengths keep changing. 5000 lines come to about 2.5 MB.
            return std::to_string(i) + std::string(i % 997, 'x');
        };
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = lineOf(i);
            if (i % 2 == 0) {
                store.AddLine(line);
                continue;
            }
            char own[1];
            char* const room = store.LineRoom(line.size(), own);
            // The caller's buffer holds a single byte, so the copy below would overrun it if the
            // store handed it back.
            ASSERT_NE(room, own);
            std::memcpy(room, line.data(), line.size());
            // The view points into the store's own room, so AddLine has to accept a line that is
            // already in place.
            store.AddLine({room, line.size()});
        }
        ASSERT_EQ(store.Count(), lines);
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) {
            ASSERT_EQ(store.Line(i), lineOf(i)) << "line " << i << " of " << lines;
            text += lineOf(i) + "\r\n";
        }
        EXPECT_EQ(store.Text(), text);
    }
}

TEST(LineStore, TakesTheLargestSearch) {
    constexpr std::size_t kLines = 990011;
    LineStore store;
    for (int round = 0; round < 2; ++round) {
        // The second round starts from a store that has already grown to full size, so reuse must
        // give the same lines as the first filling.
        store.Clear();
        for (std::size_t i = 0; i < kLines; ++i)
            store.AddLine(std::to_string(i) + " / line");
        ASSERT_EQ(store.Count(), kLines);
        EXPECT_EQ(store.Line(0), "0 / line");
        EXPECT_EQ(store.Line(123456), "123456 / line");
        EXPECT_EQ(store.Line(kLines - 1), std::to_string(kLines - 1) + " / line");
        EXPECT_TRUE(store.Text().ends_with("\r\n990010 / line\r\n"));
    }
    LineStore moved;
    // One line of 4 MiB and 17 characters, added to an empty store, so the first allocation has to
    // fit it without gradual growth.
    moved.AddLine("a very long line " + std::string(1 << 22, 'z'));
    EXPECT_EQ(moved.Line(0).size(), 17u + (1u << 22));
}

}  // namespace
}  // namespace tampel
