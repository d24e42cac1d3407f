// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintedPdf.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include "Cp1251.h"
#include "Unit1.h"

// Gives the print tests their hands and eyes: it answers the print dialog, cancels a running print
// and reads a finished PDF back as lines. Text and page count come from the pdftotext and pdfinfo
// programs, so both must be on the path. Printed lines and the lines of Memo3 go through the same
// simplified(), which lets a test compare them directly. AnswerPrintDialog() has to run before the
// print is triggered, and a PrintCanceller has to be alive while it runs.
QString PdfText(const QString& pdf, int firstPage, int lastPage) {
    QStringList args{"-layout", "-f", QString::number(firstPage)};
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
    // The number starts 6 characters on, after "Pages:", and ends with its line: "Pages:   3"
    // gives 3. Output without that label, as when pdfinfo did not start, gives -1.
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
    // The lambda holds its own copy of pdf, as it runs only later, when the print asks.
    Form1->PrintDialog1.ask = [pdf](QWidget*, QPrinter& printer) {
        if (!pdf)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdf);
        return true;
    };
}

ProgressDialogWatcher::ProgressDialogWatcher(std::function<void(QProgressDialog&)> shown)
    : shown_(std::move(shown)) {
    // A filter on the application sees the events of its widgets, so the dialog need not exist
    // yet.
    qApp->installEventFilter(this);
}

ProgressDialogWatcher::~ProgressDialogWatcher() {
    qApp->removeEventFilter(this);
}

bool ProgressDialogWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* progress = qobject_cast<QProgressDialog*>(watched))
            shown_(*progress);
    }
    // False passes the event on, so the dialog still shows as usual.
    return false;
}

PrintCanceller::PrintCanceller(int page)
    : page_(page), watcher_([this](QProgressDialog& progress) {
          // The dialog may show with its value already at the page, and then no later change need
          // come.
          CancelFrom(progress);
          // Undone when the dialog or this canceller goes.
          QObject::connect(progress.findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                           &watcher_, [this, &progress] { CancelFrom(progress); });
      }) {}

void PrintCanceller::CancelFrom(QProgressDialog& progress) {
    if (pressing_ || !progress.isVisible() || progress.value() < page_)
        return;
    // Set before the click is queued, so that further value changes do not queue a second one.
    pressing_ = true;
    // Queued: the dialog takes it with the events it handles as the print
    // goes on.
    QPushButton* cancel = progress.findChild<QPushButton*>();
    QMetaObject::invokeMethod(
        cancel,
        [this, cancel] {
            cancel->click();
            cancelled_ = true;
        },
        Qt::QueuedConnection);
}
