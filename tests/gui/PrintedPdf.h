// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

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

// While it lives, presses Cancel in the progress dialog of a print as soon
// as the dialog shows page `page`.
class PrintCanceller {
public:
    explicit PrintCanceller(int page);
    // Whether the progress dialog was seen and cancelled.
    bool Cancelled() const { return cancelled_; }

private:
    QTimer timer_;
    bool cancelled_ = false;
};
