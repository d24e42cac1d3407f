// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QProgressDialog;

// Reading printed reports back from PDF documents, and answering the dialogs
// that a print shows.

// The text of a PDF's pages, in reading order.
QString PdfText(const QString& pdf, int firstPage = 1, int lastPage = 0);
int PdfPages(const QString& pdf);
// Every line of the text, with its runs of blanks made one, without the
// empty ones.
QStringList Lines(const QString& text);
// The report lines of the main window's last search, as Lines() reads them
// from a printed page.
QStringList ReportLines();
// The lines a printed report holds: the heading, the two fields with the
// given texts, and the report lines.
QStringList PrintedLines(const QString& intermediate, const QString& deviation);
// Answers the main window's print dialog by printing to a PDF file, or
// cancels it.
void AnswerPrintDialog(const std::optional<QString>& pdf);

// While it lives, calls `shown` with each progress dialog of a print as the
// dialog shows. The window tests show it on the print's second page (see
// PrintSeamsForTests.cpp).
class ProgressDialogWatcher : public QObject {
public:
    explicit ProgressDialogWatcher(std::function<void(QProgressDialog&)> shown);
    ~ProgressDialogWatcher() override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<void(QProgressDialog&)> shown_;
};

// While it lives, presses Cancel in the progress dialog of a print as the
// print starts page `page`, which is 3 or later: the dialog shows on page 2
// and handles the user's input from page 3 on. The print then ends with the
// pages before that one.
class PrintCanceller {
public:
    explicit PrintCanceller(int page);
    // Whether the progress dialog was seen and its Cancel button pressed.
    bool Cancelled() const { return cancelled_; }

private:
    // Presses Cancel once `progress` counts the page or a later one.
    void CancelFrom(QProgressDialog& progress);

    int page_;
    bool pressing_ = false;
    bool cancelled_ = false;
    ProgressDialogWatcher watcher_;
};
