// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Printing through the real print dialog to a real print queue: the test
// scheduler that CUPS_SERVER names, whose queue "tampel-test" keeps each
// job's document in $TAMPEL_PRINT_QUEUE/out.
#include <cups/cups.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "PrintedPdf.h"
#include "ProgramUnderTest.h"

namespace {

const char* const kQueue = "tampel-test";

QString KeptFile(const QString& name) {
    return qEnvironmentVariable("TAMPEL_PRINT_QUEUE") + "/out/" + name;
}

// The jobs of the queue, done or not, by id and state.
QMap<int, ipp_jstate_t> QueueJobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    QMap<int, ipp_jstate_t> states;
    for (int i = 0; i < count; ++i)
        states.insert(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    return states;
}

// Whether every job of the queue has ended (completed, cancelled or
// aborted): their states and kept files then stay as they are.
bool EveryJobEnded() {
    const QMap<int, ipp_jstate_t> jobs = QueueJobs();
    return std::all_of(jobs.cbegin(), jobs.cend(),
                       [](ipp_jstate_t state) { return state >= IPP_JSTATE_CANCELED; });
}

// The ids of the queue's jobs that are not in `before`: the jobs made since.
QList<int> JobsSince(const QList<int>& before) {
    QList<int> since;
    for (const int job : QueueJobs().keys()) {
        if (!before.contains(job))
            since << job;
    }
    return since;
}

QStringList KeptFiles() {
    return QDir(KeptFile(".")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The files in the temporary folder, where a print spools its document.
QStringList SpoolFiles() {
    return QDir::temp().entryList(QDir::Files | QDir::Hidden);
}

// Lets the queue take new jobs, or makes it refuse them, as an administrator
// does with cupsaccept and cupsreject.
void SetAcceptingJobs(bool accepting) {
    ipp_t* request = ippNewRequest(accepting ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", kQueue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        qFatal("cannot change the test queue: %s", cupsLastErrorString());
}

// Answers the next print dialog as a user does: picks the queue in the
// printer list, sets the number of copies and presses Print.
class QueueChooser {
public:
    explicit QueueChooser(int copies) {
        QObject::connect(&timer_, &QTimer::timeout, [this, copies] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            timer_.stop();
            auto* printers = dialog->findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->findText(kQueue));
            dialog->findChild<QSpinBox*>("copies")->setValue(copies);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            chosen_ = true;
        });
        timer_.start(10);
    }
    bool Chosen() const { return chosen_; }

private:
    QTimer timer_;
    bool chosen_ = false;
};

}  // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"), "no test print scheduler");
        QVERIFY2(QueueJobs().isEmpty(), "the test queue is not empty");
        // A temporary folder of the test's own, which only a print uses.
        QVERIFY(temporaryFolder_.isValid());
        qputenv("TMPDIR", temporaryFolder_.path().toLocal8Bit());
    }

    // The job is named after the program's title, which its file gives.
    void theQueueChosenInTheDialogPrintsTheWholeReport() {
        ProgramUnderTest program(Fixture("worked-example.dat"), "/opt/radio/SELECT.V2");
        program.Find("500", "10");
        const QList<int> jobsBefore = QueueJobs().keys();
        {
            QueueChooser chooser(2);
            Form1->N4->trigger();
            QVERIFY(chooser.Chosen());
        }
        QVERIFY(program.errors.isEmpty());
        const QList<int> jobs = JobsSince(jobsBefore);
        QCOMPARE(jobs.size(), 1);
        const int job = jobs.constFirst();
        QTRY_COMPARE_WITH_TIMEOUT(QueueJobs().value(job), IPP_JSTATE_COMPLETED, 30000);
        const QString document = KeptFile(QString("job-%1.pdf").arg(job));
        QCOMPARE(Lines(PdfText(document)), PrintedLines("500", "10"));
        QCOMPARE(PdfPages(document), 1);
        QFile args(KeptFile(QString("job-%1.args").arg(job)));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readLine(), "copies=2\n");
        args.readLine();
        QCOMPARE(args.readLine(), "title=Select\n");
        QCOMPARE(SpoolFiles(), QStringList());
    }

    void aCancelledPrintSendsNoJob() {
        ProgramUnderTest program(CloseCrystals(100));
        program.Find("0", "100000");
        QTRY_VERIFY_WITH_TIMEOUT(EveryJobEnded(), 30000);
        const QList<int> jobsBefore = QueueJobs().keys();
        const QStringList keptBefore = KeptFiles();
        {
            QueueChooser chooser(1);
            PrintCanceller canceller(3);
            Form1->N4->trigger();
            QVERIFY(chooser.Chosen());
            QVERIFY(canceller.Cancelled());
        }
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(JobsSince(jobsBefore), QList<int>());
        QCOMPARE(KeptFiles(), keptBefore);
        QCOMPARE(SpoolFiles(), QStringList());
    }

    void aQueueThatRefusesTheJobSaysWhy() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        const QList<int> jobsBefore = QueueJobs().keys();
        SetAcceptingJobs(false);
        {
            QueueChooser chooser(1);
            Form1->N4->trigger();
        }
        SetAcceptingJobs(true);
        QCOMPARE(program.TakeOneError(),
                 QString("Destination \"%1\" is not accepting jobs.").arg(kQueue));
        QCOMPARE(JobsSince(jobsBefore), QList<int>());
        QCOMPARE(SpoolFiles(), QStringList());
    }

private:
    QTemporaryDir temporaryFolder_;
};

QTEST_MAIN(PrintQueueTest)
#include "PrintQueueTest.moc"
