#include "LineStore.h"

#include <gtest/gtest.h>

#include <string>

namespace tampel {
namespace {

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

TEST(LineStore, TakesTheLargestSearch) {
    constexpr std::size_t kLines = 990011;
    LineStore store;
    for (int round = 0; round < 2; ++round) {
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
    moved.AddLine("a very long line " + std::string(1 << 22, 'z'));
    EXPECT_EQ(moved.Line(0).size(), 17u + (1u << 22));
}

}  // namespace
}  // namespace tampel
