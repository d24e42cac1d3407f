// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Tampel.exe, a GUI program, answers --help and --version on the console of
// the program that started it. The test runs on a console of its own (under
// Wine, a pseudo-terminal's) and starts the program as Windows starts a GUI
// program from cmd.exe: without standard handles, on no console.
// tampel-find.exe, started on that console with a Russian console's code page
// 866, shows its Windows-1251 report and its messages in Cyrillic, and still
// writes a file its bytes.
#include <windows.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "Version.h"

namespace {

const QString kProgram = QStringLiteral(TAMPEL_PROGRAM);
const QString kFind = QStringLiteral(TAMPEL_FIND);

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

    // Blanks the screen and puts the cursor at its top, so that what comes
    // next is not scrolled away from the row it started on; returns that row.
    SHORT Cleared() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(screen_, &info);
        DWORD written = 0;
        FillConsoleOutputCharacterW(screen_, L' ', info.dwSize.X * info.dwSize.Y, {0, 0}, &written);
        SetConsoleCursorPosition(screen_, {0, 0});
        return 0;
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
DWORD Run(const QString& arguments, HANDLE output = nullptr, const QString& program = kProgram,
          const QString& folder = QString()) {
    std::wstring commandLine = L"\"" + QDir::toNativeSeparators(program).toStdWString() + L"\" " +
                               arguments.toStdWString();
    const std::wstring inFolder = QDir::toNativeSeparators(folder).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, 0,
                        nullptr, folder.isEmpty() ? nullptr : inFolder.c_str(), &startup, &process))
        qFatal("cannot start the program");
    WaitForSingleObject(process.hProcess, 30000);
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// A handle of this console's screen that a program started can inherit as
// its standard output, as cmd.exe gives one.
class ConsoleHandle {
public:
    ConsoleHandle() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        handle_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    }
    ~ConsoleHandle() { CloseHandle(handle_); }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// A folder holding the sample list, the report tampel-find makes of it, and
// the first lines of that report as a console shows them.
const QString kSample = QStringLiteral(TAMPEL_SAMPLE);
const QString kReportStart = QStringLiteral("1 Гармоника\nRX->26690000     TX->27155000");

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

    void speaksOfWindowsInItsHelp() {
        const Screen screen;
        const SHORT first = screen.Cleared();
        QCOMPARE(Run(QStringLiteral("--help")), DWORD{0});
        const QString shown = screen.RowsSince(first);
        for (const char* text :
             {"cd /d D:\\radio", "Start-menu shortcut", "Documents", "tampel-find.exe --help"})
            QVERIFY2(shown.contains(QLatin1String(text)), text);
        // Nothing of another system's: its shell, its home folder, its manuals.
        for (const char* other : {"~/", "home folder", "(1)"})
            QVERIFY2(!shown.contains(QLatin1String(other)), other);
    }

    // The report, in either form, and a message quoting a Cyrillic name show
    // as text on a console whose code page, 866, has other letters where
    // Windows-1251 and UTF-8 have them.
    void findShowsCyrillicOnTheConsole_data() {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("report") << QString() << kReportStart;
        QTest::newRow("--utf8") << QStringLiteral("--utf8") << kReportStart;
        QTest::newRow("help") << QStringLiteral("--help")
                              << QStringLiteral("shows in Cyrillic\nwhatever the code page");
        QTest::newRow("message") << QStringLiteral("--if сто")
                                 << QStringLiteral(
                                        "tampel-find: 'сто' is not a valid integer value.");
    }

    void findShowsCyrillicOnTheConsole() {
        QFETCH(QString, arguments);
        QFETCH(QString, expected);
        const UINT codePage = GetConsoleOutputCP();
        QVERIFY(SetConsoleOutputCP(866));
        const ConsoleHandle console;
        const Screen screen;
        const SHORT first = screen.Cleared();
        const DWORD status = Run(arguments, console.get(), kFind, kSample);
        const QString shown = screen.RowsSince(first);
        SetConsoleOutputCP(codePage);
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        QCOMPARE(status, arguments.startsWith(QLatin1String("--if")) ? DWORD{1} : DWORD{0});
        QVERIFY2(!shown.contains(QChar::ReplacementCharacter), qPrintable(shown));
    }

    // A file given as standard output (cmd.exe's >) gets the report's very
    // bytes, the same as -o writes.
    void findWritesAFileItsBytes() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.tmv"));
        const QString expectedPath = folder.filePath(QStringLiteral("expected.tmv"));
        QCOMPARE(Run(QStringLiteral("-o \"%1\"").arg(QDir::toNativeSeparators(expectedPath)),
                     nullptr, kFind, kSample),
                 DWORD{0});
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const HANDLE file =
            CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                        FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(file != INVALID_HANDLE_VALUE);
        QCOMPARE(Run(QString(), file, kFind, kSample), DWORD{0});
        CloseHandle(file);
        QFile report(path), expected(expectedPath);
        QVERIFY(report.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        const QByteArray bytes = report.readAll();
        QVERIFY(bytes.contains("1 \xc3\xe0\xf0\xec\xee\xed\xe8\xea\xe0\r\n"));  // Windows-1251
        QCOMPARE(bytes, expected.readAll());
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
