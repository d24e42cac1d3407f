// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

#include "LineStore.h"

namespace tampel {

// What the printed report needs of a printer: positions are device units
// from the top-left corner of the page's drawing area.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;
    virtual void SetFontSize(int points) = 0;
    // Draws one line (UTF-8) with its top-left corner at (x, y).
    virtual void DrawText(int x, int y, std::string_view text) = 0;
    // Draws one report line (UTF-8) as DrawText does, by EndPage() at the
    // latest. The report's lines repeat a few words, which a canvas may shape
    // once for all of them.
    virtual void DrawReportLine(int x, int y, std::string_view line) = 0;
    // The distance from one line to the next in the current font.
    virtual int LineSpacing() = 0;
    virtual int PageHeight() = 0;
    // Ends the current page, once all its lines are drawn.
    virtual void EndPage() = 0;
    // Starts page `page` (2, 3, ...) of `pageCount`; false when the user
    // cancelled the job, which then prints nothing more.
    virtual bool StartPage(int page, int pageCount) = 0;
};

// Page layout, in device units.
constexpr int kLabelLeft = 400;
constexpr int kHeadingTop = 200;
constexpr int kIntermediateTop = 350;
constexpr int kDeviationTop = 500;
constexpr int kReportLeft = 600;
constexpr int kReportTop = 650;
// Where the report goes on after the first page: the heading's height.
constexpr int kContinuationTop = 200;

// The heading, the two fields' texts as typed (UTF-8, unparsed), and every
// report line (Windows-1251), continuing on further pages where the first
// one ends. Returns false when the job was cancelled.
bool PrintReport(ReportCanvas& canvas, std::string_view intermediate, std::string_view deviation,
                 const LineStore& report);

}  // namespace tampel
