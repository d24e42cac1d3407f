// Runs the real program with the arguments a user may give it.
#include <QProcess>
#include <QtTest>

#include "Version.h"

namespace {

struct ProgramRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs Tampel with arguments; without a display unless offscreen is asked for,
// so that a window the program tried to open would end it with a failure.
ProgramRun RunTampel(const QStringList& arguments, bool offscreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAMPEL_PROGRAM), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {-1, {}, "did not end"};
    }
    const int status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return {status, program.readAllStandardOutput(), program.readAllStandardError()};
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void AnswersBeforeAnyWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArrayList>("expectedTexts");
        const QByteArrayList help = {"usage: Tampel [--help | --version]\n", "Tampel.dat",
                                     "the folder it is started in", "cd ~/radio && Tampel\n"};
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
        const ProgramRun run = RunTampel(arguments, false);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        for (const QByteArray& text : expectedTexts)
            QVERIFY2(run.out.contains(text), text.constData());
    }

    void RefusesWhatQtLeaves_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("refused");
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << QByteArray("--bogus");
        QTest::newRow("a folder") << QStringList{"radio"} << QByteArray("radio");
        QTest::newRow("after a Qt option")
            << QStringList{"-platform", "offscreen", "--verison"} << QByteArray("--verison");
    }

    void RefusesWhatQtLeaves() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, refused);
        const ProgramRun run = RunTampel(arguments, true);
        QCOMPARE(run.status, 2);
        // Qt may warn before the message (about XDG_RUNTIME_DIR, for one).
        QVERIFY2(
            run.err.endsWith("Tampel: unknown argument '" + refused + "'\nTry 'Tampel --help'.\n"),
            run.err.constData());
        QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
