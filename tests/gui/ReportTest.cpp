// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include <QtGlobal>
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProcessLimits.h"
#endif

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "PrintedPdf.h"
#include "ProgramUnderTest.h"

namespace {

// Answers the save dialog with a path, or cancels it when there is none, and
// keeps the names the dialog proposed.
struct SaveAnswer {
    std::optional<QString> path;
    QStringList proposed;
};

void AnswerSaveDialog(SaveAnswer& answer) {
    Form1->SaveDialog1.ask = [&answer](QWidget*, const QString& proposed) {
        answer.proposed << proposed;
        return answer.path;
    };
}

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void savesTheReportBytes() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        SaveAnswer answer{program.Path("worked.tmv"), {}};
        AnswerSaveDialog(answer);
        Form1->N2->trigger();
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(program.ReadFile("worked.tmv"), Fixture("worked-example.tmv"));

        // Again: the dialog proposes the path confirmed the first time, and a
        // name without an extension stays without one.
        program.Find("500", "9");
        answer.path = program.Path("report");
        Form1->N2->trigger();
        QCOMPARE(answer.proposed, QStringList({"noname.tmv", program.Path("worked.tmv")}));
        QVERIFY(QFile::exists(program.Path("report")));
        QCOMPARE(program.ReadFile("report"), QByteArray());
        QVERIFY(!QFile::exists(program.Path("report.tmv")));

        // An existing file is replaced; a cancel changes nothing.
        program.Find("500", "10");
        answer.path = program.Path("worked.tmv");
        program.WriteFile("worked.tmv", "an older and longer report than the new one...");
        Form1->N2->trigger();
        QCOMPARE(program.ReadFile("worked.tmv"), Fixture("worked-example.tmv"));
        answer.path.reset();
        Form1->N2->trigger();
        QCOMPARE(Form1->SaveDialog1.FileName, program.Path("worked.tmv"));
    }

    void aSaveIntoAMissingFolderFails() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        SaveAnswer answer{program.Path("missing/report.tmv"), {}};
        AnswerSaveDialog(answer);
        Form1->N2->trigger();
        QCOMPARE(program.TakeOneError(),
                 "Cannot create file " + program.Path("missing/report.tmv") + ".");
    }

    // Cancelling a long print in its progress dialog leaves the chosen file
    // as it was, or absent, and nothing else in its folder.
    void aCancelledPrintLeavesTheFileAsItWas_data() {
        QTest::addColumn<std::optional<QByteArray>>("before");
        QTest::newRow("absent") << std::optional<QByteArray>();
        QTest::newRow("an older report") << std::optional<QByteArray>("%PDF-1.4 an older report");
    }

    void aCancelledPrintLeavesTheFileAsItWas() {
        QFETCH(std::optional<QByteArray>, before);
        ProgramUnderTest program(CloseCrystals(100));
        program.Find("0", "100000");
        if (before)
            program.WriteFile("report.pdf", *before);
        AnswerPrintDialog(program.Path("report.pdf"));
        {
            PrintCanceller canceller(3);
            Form1->N4->trigger();
            QVERIFY(canceller.Cancelled());
        }
        QVERIFY(program.errors.isEmpty());
        const QStringList files =
            QDir(program.Path(".")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (before) {
            QCOMPARE(files, QStringList({"Tampel.dat", "report.pdf"}));
            QCOMPARE(program.ReadFile("report.pdf"), *before);
        } else {
            QCOMPARE(files, QStringList({"Tampel.dat"}));
        }
    }

    void cancelPrintsNothing() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        AnswerPrintDialog(std::nullopt);
        Form1->N4->trigger();
        QVERIFY(program.errors.isEmpty());
        QVERIFY(QDir(program.Path(".")).entryList({"*.pdf"}, QDir::Files).isEmpty());
    }

#if defined(Q_OS_UNIX)
    // Faults that POSIX can make real: no free descriptor, a file-size limit,
    // FIFOs.

    void aFailedSaveLeavesTheOldFile() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        program.WriteFile("old.tmv", "the old report");
        SaveAnswer answer{program.Path("old.tmv"), {}};
        AnswerSaveDialog(answer);
        {
            const auto noMoreFiles = NoFileCanBeOpened();
            Form1->N2->trigger();
        }
        QCOMPARE(program.TakeOneError(), "Cannot create file " + program.Path("old.tmv") + ".");
        QCOMPARE(program.ReadFile("old.tmv"), QByteArray("the old report"));
        // The path was confirmed, so it is proposed again.
        Form1->N2->trigger();
        QCOMPARE(answer.proposed.last(), program.Path("old.tmv"));
        QCOMPARE(program.ReadFile("old.tmv"), Fixture("worked-example.tmv"));
    }

    void aSaveThatCannotWriteKeepsTheOldFile() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        program.WriteFile("old.tmv", "the old report");
        SaveAnswer answer{program.Path("old.tmv"), {}};
        AnswerSaveDialog(answer);
        // A report too large for the file-size limit fails as a write.
        {
            LoweredLimit smallFiles(RLIMIT_FSIZE, 100);
            Form1->N2->trigger();
        }
        QCOMPARE(program.TakeOneError(), QStringLiteral("Stream write error."));
        QCOMPARE(program.ReadFile("old.tmv"), QByteArray("the old report"));
        QCOMPARE(QDir(program.Path(".")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"old.tmv", "Tampel.dat"}));

        // A FIFO that nobody reads is refused at once instead of blocking.
        QVERIFY(mkfifo(program.Path("fifo").toLocal8Bit().constData(), 0600) == 0);
        answer.path = program.Path("fifo");
        Form1->N2->trigger();
        QCOMPARE(program.TakeOneError(), "Cannot create file " + program.Path("fifo") + ".");
    }

    void aFifoReaderThatGoesAwayFailsTheSave() {
        // Twenty crystals that pair at every harmonic: a report larger than
        // a pipe holds.
        ProgramUnderTest program(CloseCrystals(20));
        program.Find("0", "100000");
        const QByteArray fifo = program.Path("fifo").toLocal8Bit();
        QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const pid_t reader = fork();
        if (reader == 0) {
            // Reads the first byte, then goes away.
            const int in = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
            [[maybe_unused]] const ssize_t told = write(ready[1], "r", 1);
            pollfd data{in, POLLIN, 0};
            char first;
            if (poll(&data, 1, 10000) == 1 && read(in, &first, 1) == 1)
                _exit(0);
            _exit(1);
        }
        close(ready[1]);
        char told;
        QCOMPARE(read(ready[0], &told, 1), ssize_t{1});
        close(ready[0]);
        SaveAnswer answer{program.Path("fifo"), {}};
        AnswerSaveDialog(answer);
        Form1->N2->trigger();
        int status = 0;
        waitpid(reader, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(program.TakeOneError(), QStringLiteral("Stream write error."));
        QVERIFY(Form1->isVisible());
    }

    // Printed pages, read back with pdftotext, a program of this system.

    void printsTheFieldsAsTypedAndEveryLine() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        ProgramUnderTest::Type(Form1->Edit1, QString::fromUtf8("пятьсот"));
        const QString pdf = program.Path("page.pdf");
        AnswerPrintDialog(pdf);
        Form1->N4->trigger();
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(PdfPages(pdf), 1);
        QCOMPARE(Lines(PdfText(pdf)), PrintedLines(QString::fromUtf8("пятьсот"), "10"));
        QCOMPARE(ReportLines(), QStringList({QString::fromUtf8("1 Гармоника"), "RX->1000 TX->1490",
                                             "RX->1490 TX->2000", QString::fromUtf8("2 Гармоника"),
                                             "RX->1490 TX->1000"}));
    }

    void anEmptyReportPrintsTheHeadingOnly() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "9");
        const QString pdf = program.Path("empty.pdf");
        AnswerPrintDialog(pdf);
        Form1->N4->trigger();
        QCOMPARE(Lines(PdfText(pdf)),
                 QStringList({QString::fromUtf8("Подбор кварцев :"),
                              QString::fromUtf8("Промежуточная частота (Гц) :500"),
                              QString::fromUtf8("Допустимое отклонение (Гц) :9")}));
    }

    void aLongReportGoesOnToFurtherPages() {
        // Ten crystals that pair with each other at every harmonic: 1111 lines.
        ProgramUnderTest program(CloseCrystals(10));
        program.Find("0", "100000");
        QCOMPARE(Form1->Memo3.Count(), 1111u);
        const QString pdf = program.Path("long.pdf");
        AnswerPrintDialog(pdf);
        Form1->N4->trigger();
        QVERIFY(program.errors.isEmpty());
        QVERIFY(PdfPages(pdf) > 10);
        QVERIFY(Lines(PdfText(pdf, 2, 2)).constFirst().startsWith("RX->"));
        QCOMPARE(Lines(PdfText(pdf)), PrintedLines("0", "100000"));
    }

    // A print that cannot be written in full (here the file size limit stops
    // it) reports the failure and leaves the old file.
    void aFailedPrintLeavesTheFileAsItWas() {
        ProgramUnderTest program(CloseCrystals(30));
        program.Find("0", "100000");
        program.WriteFile("report.pdf", "the old report");
        AnswerPrintDialog(program.Path("report.pdf"));
        {
            // The program lives on past the limit: it ignores the signal.
            LoweredLimit smallFiles(RLIMIT_FSIZE, 64 * 1024);
            Form1->N4->trigger();
        }
        QCOMPARE(program.TakeOneError(), "Stream write error.");
        QCOMPARE(program.ReadFile("report.pdf"), QByteArray("the old report"));
        QCOMPARE(QDir(program.Path(".")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"Tampel.dat", "report.pdf"}));
    }
#endif
};

QTEST_MAIN(ReportTest)
#include "ReportTest.moc"
