// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Tampel.exe, a GUI program, answers --help and --version on the console of
// the program that started it. The test runs on a console of its own (under
// Wine, a pseudo-terminal's) and starts the program as Windows starts a GUI
// program from cmd.exe: without standard handles, on no console.
#include <windows.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "Version.h"

namespace {

const QString kProgram = QStringLiteral(TAMPEL_PROGRAM);

// This test's console screen.
class Screen {
public:
    Screen()
        : screen_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    ~Screen() {
        if (screen_ != INVALID_HANDLE_VALUE)
            CloseHandle(screen_);
    }

    // The cursor's row; -1 when the test has no console.
    SHORT CursorRow() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (screen_ == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen_, &info))
            return -1;
        return info.dwCursorPosition.Y;
    }

    // The rows from `first` to the cursor's, joined by line feeds, each
    // without its trailing blanks.
    QString RowsSince(SHORT first) const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(screen_, &info);
        QStringList rows;
        std::wstring row(info.dwSize.X, L' ');
        for (SHORT y = first; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen_, row.data(), info.dwSize.X, {0, y}, &read);
            rows << QString::fromWCharArray(row.data(), read).trimmed();
        }
        return rows.join('\n').trimmed();
    }

private:
    HANDLE screen_;
};

// Starts the program with arguments, its standard output and errors going to
// `output`, waits for its end and returns its exit status. Without a handle
// the program has none: a GUI program that cmd.exe starts gets no standard
// handles, and no console.
DWORD Run(const QString& arguments, HANDLE output = nullptr) {
    std::wstring commandLine = L"\"" + QDir::toNativeSeparators(kProgram).toStdWString() + L"\" " +
                               arguments.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, 0,
                        nullptr, nullptr, &startup, &process))
        qFatal("cannot start the program");
    WaitForSingleObject(process.hProcess, 30000);
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// Standard output in text mode, as the C runtime gives it.
const QByteArray kVersionLine = QByteArray("Tampel ") + tampel::kVersion + "\r\n";

}  // namespace

class ConsoleAnswerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(Screen().CursorRow() >= 0,
                 "the test runs on a console: under Wine, on a pseudo-terminal (script)");
    }

    void answersOnTheStartersConsole_data() {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expected");
        const QString usage = "usage: Tampel [--help | --version]\n\nTampel picks";
        QTest::newRow("--help") << "--help" << usage;
        QTest::newRow("-h") << "-h" << usage;
        QTest::newRow("--version") << "--version" << QString::fromLatin1(kVersionLine.trimmed());
    }

    void answersOnTheStartersConsole() {
        QFETCH(QString, arguments);
        QFETCH(QString, expected);
        const Screen screen;
        const SHORT first = screen.CursorRow();
        QCOMPARE(Run(arguments), DWORD{0});
        const QString shown = screen.RowsSince(first);
        QVERIFY2(shown.startsWith(expected), qPrintable(shown));
    }

    void keepsARedirectionToAFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("answer.txt"));
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const HANDLE file =
            CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                        FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(file != INVALID_HANDLE_VALUE);
        const Screen screen;
        const SHORT first = screen.CursorRow();
        QCOMPARE(Run(QStringLiteral("--version"), file), DWORD{0});
        CloseHandle(file);
        QCOMPARE(screen.RowsSince(first), QString());
        QFile answer(path);
        QVERIFY(answer.open(QIODevice::ReadOnly));
        QCOMPARE(answer.readAll(), kVersionLine);
    }

    void keepsARedirectionToAPipe() {
        QProcess program;
        program.start(kProgram, {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), kVersionLine);
    }
};

QTEST_GUILESS_MAIN(ConsoleAnswerTest)
#include "ConsoleAnswerTest.moc"
