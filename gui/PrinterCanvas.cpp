// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrinterCanvas.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "Failure.h"

PrinterCanvas::PrinterCanvas(QPagedPaintDevice& pages, QPainter& painter, QWidget* parent)
    : pages_(pages), painter_(painter), parent_(parent) {}

PrinterCanvas::~PrinterCanvas() = default;

void PrinterCanvas::SetFontSize(int points) {
    QFont font = painter_.font();
    font.setPointSize(points);
    painter_.setFont(font);
}

void PrinterCanvas::DrawText(int x, int y, std::string_view text) {
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()),
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int PrinterCanvas::LineSpacing() {
    return painter_.fontMetrics().lineSpacing();
}

int PrinterCanvas::PageHeight() {
    return pages_.pageLayout().paintRectPixels(pages_.logicalDpiY()).height();
}

bool PrinterCanvas::StartPage(int page, int pageCount) {
    if (!progress_) {
        progress_ =
            std::make_unique<QProgressDialog>(QString::fromUtf8("Печать отчёта…"),
                                              QString::fromUtf8("Отмена"), 1, pageCount, parent_);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(500);
    }
    progress_->setValue(page);
    if (progress_->wasCanceled())
        return false;
    if (!pages_.newPage())
        throw tampel::Failure("Printing failed on page " + std::to_string(page));
    return true;
}
