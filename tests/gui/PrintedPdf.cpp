// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintedPdf.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>

#include "Cp1251.h"
#include "Unit1.h"

// Runs pdftotext and pdfinfo to read a printed PDF back, builds the lines a report should hold
// from the main window's Memo3, and answers the dialogs of a print. A test installs its print
// answer before it triggers the print, then compares Lines(PdfText(...)) with PrintedLines(...).
// The report lines have their runs of blanks collapsed on both sides, so the page layout's spacing
// does not count. When pdftotext fails, the marker text it returns ends up in that comparison.
QString PdfText(const QString& pdf, int firstPage, int lastPage) {
    QStringList args{"-layout", "-f", QString::number(firstPage)};
    // With lastPage 0 the -l option is left out and pdftotext reads to the end of the document.
    if (lastPage > 0)
        args << "-l" << QString::number(lastPage);
    QProcess pdftotext;
    pdftotext.start("pdftotext", args << pdf << "-");
    if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0)
        return "(pdftotext failed)";
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    pdfinfo.waitForFinished();
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const qsizetype at = info.indexOf("Pages:");
    // Skips the six characters of "Pages:" and takes the rest of that line, so "Pages:   3" gives
    // 3; without the label the result is -1.
    return at < 0 ? -1 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

QStringList ReportLines() {
    QStringList lines;
    for (std::size_t i = 0; i < Form1->Memo3.Count(); ++i)
        lines << QString::fromStdString(tampel::Cp1251ToUtf8(Form1->Memo3.Line(i))).simplified();
    return lines;
}

QStringList PrintedLines(const QString& intermediate, const QString& deviation) {
    return QStringList{QString::fromUtf8("Подбор кварцев :"),
                       QString::fromUtf8("Промежуточная частота (Гц) :") + intermediate,
                       QString::fromUtf8("Допустимое отклонение (Гц) :") + deviation} +
           ReportLines();
}

void AnswerPrintDialog(const std::optional<QString>& pdf) {
    // The path is captured by value, because the handler runs later, when the print is triggered.
    Form1->PrintDialog1.ask = [pdf](QWidget*, QPrinter& printer) {
        if (!pdf)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdf);
        return true;
    };
}

PrintCanceller::PrintCanceller(int page) {
    // The connection ends with its sender timer_, a member, so no tick can reach a destroyed
    // canceller.
    QObject::connect(&timer_, &QTimer::timeout, [this, page] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(window);
            if (progress == nullptr || !progress->isVisible() || progress->value() < page)
                continue;
            progress->findChild<QPushButton*>()->click();
            cancelled_ = true;
            timer_.stop();
        }
    });
    timer_.start(10);
}
