// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Printing under Windows, where the report is painted on the printer and the
// system's spooler makes the job. Under Wine the spooler hands its jobs to
// CUPS: to the test scheduler that CUPS_SERVER names, whose queue
// "tampel-test" keeps each job's document in $TAMPEL_PRINT_QUEUE/out, and
// which logs every job it creates in $TAMPEL_PRINT_QUEUE/log/access_log.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTest>

#include "PrintedPdf.h"
#include "ProgramUnderTest.h"

namespace {

const QString kQueue = QStringLiteral("tampel-test");

QString QueueFile(const QString& name) {
    return qEnvironmentVariable("TAMPEL_PRINT_QUEUE") + "/" + name;
}

// The jobs the scheduler was given, done or not: its access log has a line
// for each job it creates, written as it creates it.
qsizetype QueueJobs() {
    QFile log(QueueFile("log/access_log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll().count(" Create-Job successful-ok") : 0;
}

QStringList KeptDocuments() {
    return QDir(QueueFile("out")).entryList({"job-*.pdf"}, QDir::Files, QDir::Name);
}

// The file the queue kept beside the document that was not there before,
// with that document's name ending in `suffix` instead of ".pdf".
QByteArray NewDocument(const QStringList& keptBefore, const QString& suffix = ".pdf") {
    for (const QString& name : KeptDocuments()) {
        if (keptBefore.contains(name))
            continue;
        QFile file(QueueFile("out/" + name.chopped(4) + suffix));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
    }
    return "(no new document)";
}

// Answers the print dialog with the test queue.
void ChooseTheQueue() {
    Form1->PrintDialog1.ask = [](QWidget*, QPrinter& printer) {
        printer.setPrinterName(kQueue);
        return true;
    };
}

// The program with the results of a search over close crystals that pair at
// every harmonic, its print dialog answered with the test queue, and the
// queue as it was before.
struct SearchForTheQueue {
    explicit SearchForTheQueue(int crystals, const QString& programPath = QString())
        : program(CloseCrystals(crystals), programPath) {
        program.Find("0", "100000");
        ChooseTheQueue();
    }
    ProgramUnderTest program;
    const qsizetype jobsBefore = QueueJobs();
    const QStringList keptBefore = KeptDocuments();
};

// While it lives, notes how many pages the print's progress dialog counts.
class PageCountWatcher {
public:
    // 0 when no progress dialog was seen.
    int Pages() const { return pages_; }

private:
    int pages_ = 0;
    ProgressDialogWatcher watcher_{
        [this](QProgressDialog& progress) { pages_ = progress.maximum(); }};
};

}  // namespace

class SpoolerPrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAMPEL_PRINT_QUEUE"), "no test print scheduler");
        QVERIFY2(QPrinterInfo::availablePrinterNames().contains(kQueue),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(", ")));
    }

    // The spooler's document is the printer driver's (PostScript under
    // Wine, its text drawn as outlines): whole when it has every page the
    // print counted and ends as PostScript ends.
    // The job is named after the program's title, which its file gives.
    void theQueuePrintsTheWholeReport() {
        // 9911 lines, on pages enough to show the print's progress.
        SearchForTheQueue search(30, "C:/Radio/SELECT.V2.EXE");
        PageCountWatcher pages;
        Form1->N4->trigger();
        QVERIFY(search.program.errors.isEmpty());
        QVERIFY2(pages.Pages() > 10, "the print's progress was not seen");
        QTRY_COMPARE_WITH_TIMEOUT(QueueJobs(), search.jobsBefore + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(KeptDocuments().size(), search.keptBefore.size() + 1, 60000);
        const QByteArray document = NewDocument(search.keptBefore);
        QVERIFY2(document.startsWith("%!PS-Adobe"), document.left(40).constData());
        const QByteArray end = "%%Pages: " + QByteArray::number(pages.Pages()) + "\n%%EOF";
        QVERIFY2(document.trimmed().endsWith(end), document.right(40).constData());
        for (int page = 1; page <= pages.Pages(); ++page) {
            const QByteArray mark = "\n%%Page: " + QByteArray::number(page) + " ";
            QVERIFY2(document.contains(mark), mark.constData());
        }
        QCOMPARE(document.count("\n%%Page: "), pages.Pages());
        QVERIFY2(NewDocument(search.keptBefore, ".args").contains("\ntitle=Select\n"),
                 NewDocument(search.keptBefore, ".args").constData());
    }

    // Cancel stops the print at once. On Windows the document is then
    // aborted (AbortDoc), and the spooler drops it with the job it would
    // have become; under Wine that cannot be seen: Wine's AbortPrinter does
    // nothing, and the pages painted before Cancel become the same job,
    // byte for byte, with AbortDoc as without. What shows here is that the
    // print stopped at the cancel.
    void aCancelledPrintStopsAtTheCancel() {
        SearchForTheQueue search(100);
        PageCountWatcher pages;
        {
            PrintCanceller canceller(3);
            Form1->N4->trigger();
            QVERIFY(canceller.Cancelled());
        }
        QVERIFY(search.program.errors.isEmpty());
        QVERIFY(pages.Pages() > 100);
        QTRY_COMPARE_WITH_TIMEOUT(KeptDocuments().size(), search.keptBefore.size() + 1, 30000);
        // Cancelled as page 3 of hundreds started: pages 1 and 2 only.
        const QByteArray partial = NewDocument(search.keptBefore);
        QVERIFY2(partial.count("\n%%Page: ") == 2, partial.right(40).constData());
    }
};

QTEST_MAIN(SpoolerPrintTest)
#include "SpoolerPrintTest.moc"
