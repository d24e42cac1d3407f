// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintedReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tampel {
namespace {

// Holds the page and font size in force when the text was drawn; the defaulted comparison lets
// whole vectors of these be checked with EXPECT_EQ.
struct Drawn {
    int page;
    int points;
    int x;
    int y;
    std::string text;
    bool operator==(const Drawn&) const = default;
};

// A page of 1000 units with lines 100 apart: the first page takes 3 report
// lines (650, 750, 850), every later one 8 (200 to 900).
class FakeCanvas : public ReportCanvas {
public:
    void SetFontSize(int points) override { points_ = points; }
    void DrawText(int x, int y, std::string_view text) override {
        drawn.push_back({page_, points_, x, y, std::string(text)});
    }
    // Goes through DrawText, so a report line appears in drawn too, after the three heading texts,
    // and reportLines counts it besides.
    void DrawReportLine(int x, int y, std::string_view line) override {
        DrawText(x, y, line);
        ++reportLines;
    }
    int LineSpacing() override { return 100; }
    int PageHeight() override { return 1000; }
    void EndPage() override { endedPages.push_back(page_); }
    // The page and the count are recorded even when the page is refused, so pageCounts shows the
    // attempts and not just the pages that started.
    bool StartPage(int page, int pageCount) override {
        page_ = page;
        pageCounts.push_back(pageCount);
        return page <= lastPage;
    }

    std::vector<Drawn> drawn;
    std::vector<int> pageCounts;
    std::vector<int> endedPages;
    int reportLines = 0;  // of drawn, those drawn as report lines
    int lastPage = 1000;

private:
    // Starts at 1 because the printing code does not call StartPage for the first page; a report
    // of one page leaves pageCounts empty.
    int page_ = 1;
    int points_ = 0;
};

LineStore Report(int lines) {
    LineStore report;
    for (int i = 1; i <= lines; ++i)
        report.AddLine("RX->" + std::to_string(i));
    return report;
}

TEST(PrintReport, DrawsTheHeadingAndTheFieldsAsTyped) {
    FakeCanvas canvas;
    // The two fields are printed as text without being parsed: "465 kHz" appears as it is, and an
    // empty field leaves just its label.
    EXPECT_TRUE(PrintReport(canvas, "465 kHz", "", Report(0)));
    EXPECT_EQ(canvas.drawn, (std::vector<Drawn>{
                                {1, 14, 400, 200, "Подбор кварцев :"},
                                {1, 10, 400, 350, "Промежуточная частота (Гц) :465 kHz"},
                                {1, 10, 400, 500, "Допустимое отклонение (Гц) :"},
                            }));
    EXPECT_TRUE(canvas.pageCounts.empty());
    EXPECT_EQ(canvas.reportLines, 0);
    EXPECT_EQ(canvas.endedPages, std::vector<int>{1});
}

TEST(PrintReport, ContinuesTheReportOnFurtherPages) {
    FakeCanvas canvas;
    LineStore report;
    // Stored as Windows-1251 bytes, while the canvas is expected to receive the same word in
    // UTF-8.
    report.AddLine("                1 \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0");
    for (int i = 2; i <= 12; ++i)
        report.AddLine("RX->" + std::to_string(i));
    EXPECT_TRUE(PrintReport(canvas, "465000", "500", report));
    ASSERT_EQ(canvas.drawn.size(), 3u + 12u);
    EXPECT_EQ(canvas.reportLines, 12);
    EXPECT_EQ(canvas.drawn[3], (Drawn{1, 10, 600, 650, "                1 Гармоника"}));
    EXPECT_EQ(canvas.drawn[5], (Drawn{1, 10, 600, 850, "RX->3"}));
    EXPECT_EQ(canvas.drawn[6], (Drawn{2, 10, 600, 200, "RX->4"}));
    EXPECT_EQ(canvas.drawn[13], (Drawn{2, 10, 600, 900, "RX->11"}));
    EXPECT_EQ(canvas.drawn[14], (Drawn{3, 10, 600, 200, "RX->12"}));
    EXPECT_EQ(canvas.pageCounts, (std::vector<int>{3, 3}));
    EXPECT_EQ(canvas.endedPages, (std::vector<int>{1, 2, 3}));
}

TEST(PrintReport, FillsPagesExactly) {
    FakeCanvas canvas;
    // Eleven lines fill both pages to the last row, so a third, empty page would show up as a
    // wrong count.
    EXPECT_TRUE(PrintReport(canvas, "", "", Report(3 + 8)));
    EXPECT_EQ(canvas.pageCounts, std::vector<int>{2});
    EXPECT_EQ(canvas.drawn.back(), (Drawn{2, 10, 600, 900, "RX->11"}));
}

TEST(PrintReport, StopsWhenTheJobIsCancelled) {
    FakeCanvas canvas;
    canvas.lastPage = 2;
    // 20 lines need four pages of 3, 8, 8 and 1. The canvas refuses page 3, so two starts are
    // recorded, yet only pages 1 and 2 are ended.
    EXPECT_FALSE(PrintReport(canvas, "", "", Report(3 + 8 + 8 + 1)));
    EXPECT_EQ(canvas.drawn.back().text, "RX->11");  // the last line of page 2
    EXPECT_EQ(canvas.pageCounts, (std::vector<int>{4, 4}));
    EXPECT_EQ(canvas.endedPages, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tampel
