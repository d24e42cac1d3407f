// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Runs the real program with the arguments a user may give it.
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <string>

#include "Version.h"

namespace {

// Starts the built program as a child process and judges it from outside, in two ways. For
// arguments that should be answered at once, it runs the program to its end with no display and
// compares exit status, output and error text. For arguments that should be ignored, it runs the
// program offscreen in a temporary folder and takes the opening of Tampel.dat, seen through
// inotify, as the sign of a usual start.
struct ProgramRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// The environment without a display, where a window the program tried to
// open would end it with a failure, unless offscreen is asked for.
QProcessEnvironment Environment(bool offscreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM must go too: set to offscreen, it would let a window open
    // unnoticed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Runs Tampel with arguments, without a display.
ProgramRun RunTampel(const QStringList& arguments) {
    QProcess program;
    program.setProcessEnvironment(Environment(false));
    program.start(QStringLiteral(TAMPEL_PROGRAM), arguments);
    // This is also false when the program could not be started, so that case gives the same "did
    // not end" result.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {-1, {}, "did not end"};
    }
    // The exit code means something only after a normal exit; a crash becomes -1, which cannot
    // pass for success.
    const int status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return {status, program.readAllStandardOutput(), program.readAllStandardError()};
}

// Whether the inotify instance `watch` saw "Tampel.dat" opened since it was
// last asked.
bool OpenedCrystalList(int watch) {
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    bool opened = false;
    ssize_t length;
    // The instance must be non-blocking: once the queue is empty, read gives -1 and ends the loop
    // instead of waiting.
    while ((length = read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opened = opened || (event->len > 0 && std::strcmp(event->name, "Tampel.dat") == 0);
            // Events vary in length, as len counts the name with its NUL padding: a 16-byte header
            // and a 16-byte name field step 32 bytes.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

// Whether the main thread of process `pid` waits in poll(2), as a Qt event
// loop with nothing to do does: the kernel names the call it waits in.
bool WaitsForEvents(qint64 pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(call >> number))  // "running", or the process is gone
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void AnswersBeforeAnyWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArrayList>("expectedTexts");
        const QByteArrayList help = {
            "usage: Tampel [--help | --version]\n",
            "Tampel.dat",
            "the folder it is started in",
            "every harmonic\nn = 1..11, ",
            "cd ~/radio && Tampel\n",
            "documents folder",
            "tampel-start(1)",
            "tampel-find(1)",
        };
        const QByteArrayList version = {QByteArray("Tampel ") + tampel::kVersion + "\n"};
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("after a Qt option")
            << QStringList{"-style", "fusion", "--version"} << version;
    }

    void AnswersBeforeAnyWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArrayList, expectedTexts);
        const ProgramRun run = RunTampel(arguments);
        // Compared before the status, so that a failing run shows its error text first.
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        for (const QByteArray& text : expectedTexts)
            QVERIFY2(run.out.contains(text), text.constData());
    }

    void IgnoresEveryOtherArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a file from Open with") << QStringList{"/home/radio/Tampel.dat"};
        QTest::newRow("an unknown option") << QStringList{"--bogus"};
        // The misspelling is deliberate: spelt correctly, the option would be answered and the
        // list never read.
        QTest::newRow("after a Qt option") << QStringList{"-style", "fusion", "--verison"};
    }

    // The program shows that it started as usual by reading its crystal
    // list, which it does while its main window is made, and then waiting
    // for events in its event loop instead of ending.
    void IgnoresEveryOtherArgument() {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        QFile list(folder.filePath(QStringLiteral("Tampel.dat")));
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write("27155000\r\n") == 10);
        list.close();
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN) >=
                0);

        QProcess program;
        program.setProcessEnvironment(Environment(true));
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(TAMPEL_PROGRAM), arguments);
        bool readTheList = false;
        bool waits = false;
        bool ended = false;
        const QDeadlineTimer deadline(30000);
        while (!waits && !ended && !deadline.hasExpired()) {
            ended = program.waitForFinished(20);
            readTheList = OpenedCrystalList(watch) || readTheList;
            waits = readTheList && !ended && WaitsForEvents(program.processId());
        }
        close(watch);
        program.kill();
        program.waitForFinished();
        QVERIFY2(waits,
                 ended ? QByteArray("ended with status " + QByteArray::number(program.exitCode()) +
                                    ": " + program.readAllStandardError())
                             .constData()
                 : readTheList ? "read Tampel.dat but waits for no events"
                               : "did not read Tampel.dat");
    }
};

// The test makes no window itself, so it needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
