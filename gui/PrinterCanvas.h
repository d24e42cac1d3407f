// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QProgressDialog>
#include <memory>

#include "PrintedReport.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

// The printed report on a paged device: its painter draws, and a report of
// many pages shows its progress with a Cancel button.
class PrinterCanvas final : public tampel::ReportCanvas {
public:
    PrinterCanvas(QPagedPaintDevice& pages, QPainter& painter, QWidget* parent);
    ~PrinterCanvas() override;

    void SetFontSize(int points) override;
    void DrawText(int x, int y, std::string_view text) override;
    int LineSpacing() override;
    int PageHeight() override;
    bool StartPage(int page, int pageCount) override;

private:
    QPagedPaintDevice& pages_;
    QPainter& painter_;
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> progress_;
};
