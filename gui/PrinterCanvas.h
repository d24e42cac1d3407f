// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QProgressDialog>
#include <memory>
#include <optional>

#include "PrintedReport.h"
#include "ReportLineGlyphs.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

// The printed report on a paged device: its painter draws, and a report of
// many pages shows its progress with a Cancel button. In a PDF document the
// report lines are glyph runs of words shaped once, drawn a page at a time.
class PrinterCanvas final : public tampel::ReportCanvas {
public:
    PrinterCanvas(QPagedPaintDevice& pages, QPainter& painter, QWidget* parent);
    ~PrinterCanvas() override;

    void SetFontSize(int points) override;
    void DrawText(int x, int y, std::string_view text) override;
    void DrawReportLine(int x, int y, std::string_view line) override;
    int LineSpacing() override;
    int PageHeight() override;
    void EndPage() override;
    bool StartPage(int page, int pageCount) override;

private:
    // Draws the report lines held so far: they are drawn a page at a time.
    void DrawHeldLines();

    QPagedPaintDevice& pages_;
    QPainter& painter_;
    QWidget* parent_;
    int ascent_;  // of the current font
    // The report lines' words in the current font, each shaped once, and
    // the lines held.
    std::optional<ReportLineGlyphs> reportLines_;
    std::unique_ptr<QProgressDialog> progress_;
};
