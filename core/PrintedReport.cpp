// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintedReport.h"

#include <algorithm>
#include <string>

#include "Cp1251.h"

namespace tampel {
namespace {

constexpr int kHeadingPoints = 14;
constexpr int kTextPoints = 10;

// At least 1 even when bottom is not below top, so every page takes a line and the page count
// never divides by zero.
int LinesBetween(int top, int bottom, int spacing) {
    return std::max(1, (bottom - top) / spacing);
}

}  // namespace

// StartPage is called here only from page 2 on; the heading goes straight onto the page that is
// open on entry.
bool PrintReport(ReportCanvas& canvas, std::string_view intermediate, std::string_view deviation,
                 const LineStore& report) {
    canvas.SetFontSize(kHeadingPoints);
    canvas.DrawText(kLabelLeft, kHeadingTop, "Подбор кварцев :");
    canvas.SetFontSize(kTextPoints);
    canvas.DrawText(kLabelLeft, kIntermediateTop,
                    std::string("Промежуточная частота (Гц) :").append(intermediate));
    canvas.DrawText(kLabelLeft, kDeviationTop,
                    std::string("Допустимое отклонение (Гц) :").append(deviation));

    const std::size_t lines = report.Count();
    const int spacing = std::max(1, canvas.LineSpacing());
    const int pageHeight = canvas.PageHeight();
    const auto firstPageLines =
        static_cast<std::size_t>(LinesBetween(kReportTop, pageHeight, spacing));
    const auto laterPageLines =
        static_cast<std::size_t>(LinesBetween(kContinuationTop, pageHeight, spacing));
    // The test keeps the unsigned subtraction from wrapping when the report fits on the first
    // page.
    const std::size_t laterLines = lines > firstPageLines ? lines - firstPageLines : 0;
    // Rounds up: with 50 lines on the first page and 60 on later ones, 125 lines leave 75, (75 +
    // 59) / 60 gives 2, and the total is 3. An empty report still counts 1 page.
    const int pageCount = 1 + static_cast<int>((laterLines + laterPageLines - 1) / laterPageLines);

    int page = 1;
    int y = kReportTop;
    std::size_t roomLeft = firstPageLines;
    // One pass over the text: every line in it ends with CR LF.
    std::string_view rest = report.Text();
    for (std::size_t i = 0; i < lines; ++i) {
        // Checked before drawing, so a report that exactly fills a page is not followed by an
        // empty one. When StartPage refuses, the previous page has already been ended.
        if (roomLeft == 0) {
            canvas.EndPage();
            if (!canvas.StartPage(++page, pageCount))
                return false;
            y = kContinuationTop;
            roomLeft = laterPageLines;
        }
        const std::size_t lineEnd = rest.find("\r\n");
        canvas.DrawReportLine(kReportLeft, y, Cp1251ToUtf8(rest.substr(0, lineEnd)));
        rest.remove_prefix(lineEnd + 2);
        y += spacing;
        --roomLeft;
    }
    canvas.EndPage();
    return true;
}

}  // namespace tampel
