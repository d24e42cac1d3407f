// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrinterCanvas.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "Failure.h"
#include "PrintSeams.h"

PrinterCanvas::PrinterCanvas(QPagedPaintDevice& pages, QPainter& painter, QWidget* parent)
    : pages_(pages), painter_(painter), parent_(parent), ascent_(painter.fontMetrics().ascent()) {}

PrinterCanvas::~PrinterCanvas() = default;

void PrinterCanvas::SetFontSize(int points) {
    DrawHeldLines();
    QFont font = painter_.font();
    font.setPointSize(points);
    painter_.setFont(font);
    ascent_ = painter_.fontMetrics().ascent();
    reportLines_.reset();
}

void PrinterCanvas::DrawText(int x, int y, std::string_view text) {
    // After the lines before it, in the order drawn.
    DrawHeldLines();
    painter_.drawText(QPoint(x, y + ascent_),
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PrinterCanvas::DrawReportLine(int x, int y, std::string_view line) {
    // Qt's PDF engine writes a glyph run as it writes drawText's glyphs: the
    // document reads the same. A Windows printer gets drawText's ASCII lines
    // as characters but a glyph run as bare glyph numbers: it keeps drawText.
    if (painter_.paintEngine()->type() != QPaintEngine::Pdf) {
        DrawText(x, y, line);
        return;
    }
    if (!reportLines_)
        reportLines_.emplace(painter_.font(), painter_.device());
    reportLines_->Add(QPoint(x, y + ascent_), line);
}

int PrinterCanvas::LineSpacing() {
    return painter_.fontMetrics().lineSpacing();
}

int PrinterCanvas::PageHeight() {
    return pages_.pageLayout().paintRectPixels(pages_.logicalDpiY()).height();
}

void PrinterCanvas::EndPage() {
    DrawHeldLines();
}

bool PrinterCanvas::StartPage(int page, int pageCount) {
    if (!progress_) {
        progress_ =
            std::make_unique<QProgressDialog>(QString::fromUtf8("Печать отчёта…"),
                                              QString::fromUtf8("Отмена"), 1, pageCount, parent_);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(
            static_cast<int>(tampel::seams::PrintProgressDelay().count()));
    }
    progress_->setValue(page);
    if (progress_->wasCanceled())
        return false;
    if (!pages_.newPage())
        throw tampel::Failure("Printing failed on page " + std::to_string(page));
    return true;
}

void PrinterCanvas::DrawHeldLines() {
    if (reportLines_)
        reportLines_->Draw(painter_);
}
