// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Runs the real tampel-find and checks what a user of the command gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CsvReader.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "Version.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "Faults.h"
#endif

namespace tampel {
namespace {

using test::Listing;
using test::ProgramRun;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

// The words of an argument text as a shell splits it: at blanks, with '...'
// quoting blanks and making empty words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Runs tampel-find in dir with the given arguments, quoted as for a shell, and
// input on its standard input.
ProgramRun RunFind(const TemporaryDirectory& dir, const std::string& args,
                   const test::ProgramInput& input = {}) {
    return test::RunProgram(TAMPEL_FIND, Words(args), dir.Path(), input);
}

TEST(TampelFind, WritesTheReportFileBytes) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    const ProgramRun run = RunFind(dir, "--if 500 --deviation=10");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, test::Fixture("worked-example.tmv"));
    EXPECT_EQ(run.err, "");

    const ProgramRun utf8 = RunFind(dir, "--if=500 --deviation 10 --utf8 Tampel.dat");
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.out,
              "                1 Гармоника\nRX->1000     TX->1490\nRX->1490     TX->2000\n"
              "                2 Гармоника\nRX->1490     TX->1000\n");

    const ProgramRun none = RunFind(dir, "--if 500 --deviation 9");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");

    const ProgramRun spelledOut =
        RunFind(dir, "--if 500 --deviation 10 --side low --sort natural --format report");
    EXPECT_EQ(spelledOut.status, 0);
    EXPECT_EQ(spelledOut.out, test::Fixture("worked-example.tmv"));

    // "-o -" is standard output; a file named "-" is reached as "./-".
    const ProgramRun hyphen = RunFind(dir, "--if 500 --deviation 10 -o -");
    EXPECT_EQ(hyphen.status, 0);
    EXPECT_EQ(hyphen.out, test::Fixture("worked-example.tmv"));
    EXPECT_EQ(Listing(dir.Path()), "Tampel.dat");

    const ProgramRun file = RunFind(dir, "--if 500 --deviation 10 --output=./-");
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(ReadBytes(dir / "-"), test::Fixture("worked-example.tmv"));
}

TEST(TampelFind, ReportsFailuresWithTheirMessage) {
    TemporaryDirectory dir;
    struct Case {
        std::string args;
        std::string err;
    };
    WriteBytes(dir / "bad.dat", "1000\r\n1O00\r\n");
    std::filesystem::create_directory(dir / "lists");
    for (const Case& c : {
             Case{"", "tampel-find: File not found.\n"},
             Case{"lists", "tampel-find: File access denied.\n"},
             Case{"--if= --deviation=x", "tampel-find: '' is not a valid integer value.\n"},
             Case{"--deviation=x", "tampel-find: 'x' is not a valid integer value.\n"},
             Case{"--if 'Гц'", "tampel-find: 'Гц' is not a valid integer value.\n"},
             // Characters Windows-1251 has not are quoted as typed, not as '?'.
             Case{"--deviation 5✓", "tampel-find: '5✓' is not a valid integer value.\n"},
             Case{"--if 中", "tampel-find: '中' is not a valid integer value.\n"},
             Case{"bad.dat", "tampel-find: '1O00' is not a valid integer value.\n"},
         }) {
        const ProgramRun run = RunFind(dir, c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.args;
    }
}

#if !defined(_WIN32)
// POSIX arguments are bytes, which need not be UTF-8; Windows hands a
// program UTF-16 arguments, where such bytes cannot arise.
TEST(TampelFind, RefusesNumbersThatAreNotUtf8) {
    TemporaryDirectory dir;
    // An overlong NUL, an overlong digit, a surrogate.
    for (const auto& [args, err] : std::initializer_list<std::pair<std::string, std::string>>{
             {"--if 465000\xC0\x80junk",
              "tampel-find: '465000\\xC0\\x80junk' is not a valid integer value.\n"},
             {"--deviation \xC0\xB5", "tampel-find: '\\xC0\\xB5' is not a valid integer value.\n"},
             {"--if=1\xED\xA0\x80",
              "tampel-find: '1\\xED\\xA0\\x80' is not a valid integer value.\n"},
         }) {
        const ProgramRun run = RunFind(dir, args);
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out, "") << args;
    }
}
#endif

TEST(TampelFind, AnswersUsageErrorsAndHelp) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    for (const char* args : {"--frequency 5", "--side middle", "--side=", "--sort best", "--sort",
                             "--format xml", "--format=CSV", "--side high --format"}) {
        const ProgramRun bad = RunFind(dir, args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_EQ(bad.err.rfind("tampel-find: ", 0), 0u) << bad.err;
        EXPECT_NE(bad.err.find("usage: tampel-find"), std::string::npos);
        EXPECT_EQ(bad.out, "");
    }
    EXPECT_EQ(
        RunFind(dir, "--format xml")
            .err.rfind("tampel-find: --format takes report, csv or json, not 'xml'\n\nusage: ", 0),
        0u);
    const ProgramRun help = RunFind(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tampel-find", 0), 0u);
    // Every option is described, with an example of its use.
    for (const char* example : {"e.g. --if ", "e.g. --deviation ", "e.g. --side high",
                                "e.g. --sort deviation", "e.g. --format csv", "e.g. -o "}) {
        EXPECT_NE(help.out.find(example), std::string::npos) << example;
    }
    EXPECT_NE(help.out.find("--utf8 "), std::string::npos);
    EXPECT_NE(help.out.find("CRYSTAL_FILE "), std::string::npos);
    EXPECT_NE(help.out.find("harmonic n = 1..11 whose"), std::string::npos);
    const ProgramRun version = RunFind(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tampel-find ") + kVersion + "\n");
    EXPECT_EQ(version.err, "");
}

// A list with equal deviations in one harmonic: at IF 500 and D 10 the
// matches of harmonic 1 lie 10, -5, -10, 5, -5 and 5 Hz off, those of
// harmonic 2 -10, 5 and -5 Hz.
constexpr const char* kTiesList = "1000\r\n1490\r\n1505\r\n2000\r\n1495\r\n";
using Records = std::vector<std::vector<std::string>>;

TEST(TampelFind, WritesCsvInEitherOrder) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", kTiesList);
    const std::vector<std::string> header = {"harmonic", "rx_hz", "tx_hz", "deviation_hz"};
    struct Case {
        std::string args;
        Records records;
    };
    for (const Case& c : {
             Case{"--if 500 --deviation 10 --format csv",
                  {header,
                   {"1", "1000", "1490", "10"},
                   {"1", "1000", "1505", "-5"},
                   {"1", "1490", "2000", "-10"},
                   {"1", "1505", "2000", "5"},
                   {"1", "1495", "2000", "-5"},
                   {"1", "1000", "1495", "5"},
                   {"2", "1490", "1000", "-10"},
                   {"2", "1505", "1000", "5"},
                   {"2", "1495", "1000", "-5"}}},
             Case{"--sort deviation --if 500 --deviation 10 --format=csv --side low",
                  {header,
                   {"1", "1000", "1505", "-5"},
                   {"1", "1505", "2000", "5"},
                   {"1", "1495", "2000", "-5"},
                   {"1", "1000", "1495", "5"},
                   {"1", "1000", "1490", "10"},
                   {"1", "1490", "2000", "-10"},
                   {"2", "1505", "1000", "5"},
                   {"2", "1495", "1000", "-5"},
                   {"2", "1490", "1000", "-10"}}},
             Case{"--side high --sort deviation --if 500 --deviation 10 --format csv",
                  {header,
                   {"1", "1505", "1000", "5"},
                   {"1", "1495", "1000", "-5"},
                   {"1", "2000", "1505", "-5"},
                   {"1", "2000", "1495", "5"},
                   {"1", "1490", "1000", "-10"},
                   {"1", "2000", "1490", "10"}}},
             Case{"--if 500 --deviation 4 --format csv --utf8", {header}},
         }) {
        const ProgramRun run = RunFind(dir, c.args);
        EXPECT_EQ(run.status, 0) << c.args;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(test::ReadCsv(run.out), c.records) << c.args;
    }
    // The report lines follow the chosen order too.
    EXPECT_EQ(RunFind(dir, "--side=high --sort=deviation --if 500 --deviation 10 --utf8").out,
              "                1 Гармоника\nRX->1505     TX->1000\nRX->1495     TX->1000\n"
              "RX->2000     TX->1505\nRX->2000     TX->1495\nRX->1490     TX->1000\n"
              "RX->2000     TX->1490\n");
}

TEST(TampelFind, WritesOneJsonDocument) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", kTiesList);
    const ProgramRun run = RunFind(dir, "--if 500 --deviation 10 --sort deviation --format json");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto document = nlohmann::ordered_json::parse(run.out);
    const auto expected = nlohmann::ordered_json::parse(R"({
        "if_hz": 500, "max_deviation_hz": 10, "side": "low", "matches": [
        {"harmonic": 1, "rx_hz": 1000, "tx_hz": 1505, "deviation_hz": -5},
        {"harmonic": 1, "rx_hz": 1505, "tx_hz": 2000, "deviation_hz": 5},
        {"harmonic": 1, "rx_hz": 1495, "tx_hz": 2000, "deviation_hz": -5},
        {"harmonic": 1, "rx_hz": 1000, "tx_hz": 1495, "deviation_hz": 5},
        {"harmonic": 1, "rx_hz": 1000, "tx_hz": 1490, "deviation_hz": 10},
        {"harmonic": 1, "rx_hz": 1490, "tx_hz": 2000, "deviation_hz": -10},
        {"harmonic": 2, "rx_hz": 1505, "tx_hz": 1000, "deviation_hz": 5},
        {"harmonic": 2, "rx_hz": 1495, "tx_hz": 1000, "deviation_hz": -5},
        {"harmonic": 2, "rx_hz": 1490, "tx_hz": 1000, "deviation_hz": -10}]})");
    // Ordered objects compare their keys in order too.
    EXPECT_EQ(document, expected);

    // No match at all still makes a whole document, here in a file.
    const ProgramRun none =
        RunFind(dir, "--if 500 --deviation 4 --side high --format json -o pairs.json");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadBytes(dir / "pairs.json")),
              nlohmann::ordered_json::parse(
                  R"({"if_hz":500,"max_deviation_hz":4,"side":"high","matches":[]})"));
}

TEST(TampelFind, ReplacesTheOutputFileOnlyOnSuccess) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    WriteBytes(dir / "report.tmv", "old report");

    const ProgramRun failed = RunFind(dir, "--if x -o report.tmv");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), "old report");

#if !defined(_WIN32)
    // The 127-byte report does not fit under a file size limit: the write
    // fails after the output was opened.
    const std::string tooLarge = test::InChild([&] {
        test::SetLimit(RLIMIT_FSIZE, 100);
        const ProgramRun run = RunFind(dir, "--if 500 --deviation 10 -o report.tmv");
        return std::to_string(run.status) + " " + run.err;
    });
    EXPECT_EQ(tooLarge, "1 tampel-find: Stream write error.\n");
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), "old report");
    EXPECT_EQ(Listing(dir.Path()), "Tampel.dat report.tmv");
#endif

    const ProgramRun ok = RunFind(dir, "--if 500 --deviation 10 -o report.tmv");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), test::Fixture("worked-example.tmv"));
    EXPECT_EQ(Listing(dir.Path()), "Tampel.dat report.tmv");
}

TEST(TampelFind, NamesTheOutputFileItCannotCreate) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    std::filesystem::create_directory(dir / "folder");
    for (const std::string name : {"missing/report.tmv", "folder", "folder/"}) {
        const ProgramRun run = RunFind(dir, "--if 500 -o " + name);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "tampel-find: Cannot create file " + name + ".\n");
    }
    EXPECT_EQ(Listing(dir.Path()), "Tampel.dat folder");
    EXPECT_EQ(Listing(dir / "folder"), "");
}

TEST(TampelFind, SavesUnderTheLongestName) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    const std::string name(250, 'r');
    const ProgramRun run = RunFind(dir, "--if 500 --deviation 10 -o " + name);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(dir / name), test::Fixture("worked-example.tmv"));
}

#if !defined(_WIN32)

// -o /dev/stdout writes into the output the shell opened, after what it holds.
TEST(TampelFind, WritesIntoTheStandardOutputAsRedirected) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    WriteBytes(dir / "log", "earlier lines\n");
    const std::string command = "cd " + test::ShellQuoted(dir.Path().string()) + " && " +
                                test::ShellQuoted(TAMPEL_FIND) +
                                " --if 500 --deviation 10 -o /dev/stdout >>log";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadBytes(dir / "log"), "earlier lines\n" + test::Fixture("worked-example.tmv"));
}

// Help, version and report all fail with a message into a full or a
// closed standard output.
TEST(TampelFind, ReportsAFailedStandardOutput) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    for (const std::string args : {"--help", "--version", "--if 500 --deviation 10"}) {
        for (const std::string output : {">/dev/full", ">&-"}) {
            const std::string command = "cd " + test::ShellQuoted(dir.Path().string()) + " && " +
                                        test::ShellQuoted(TAMPEL_FIND) + " " + args + " " + output +
                                        " 2>err";
            const int status = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args << output;
            EXPECT_EQ(ReadBytes(dir / "err"), "tampel-find: Stream write error.\n")
                << args << output;
        }
    }
}

// 300 crystals that pair with each other at every harmonic: a report of
// 990,011 lines, about 23 MB.
std::string LargestCrystalList() {
    std::string list;
    for (int f = 1000; f < 1300; ++f)
        list += std::to_string(f) + "\r\n";
    return list;
}

// A FIFO named by -o whose reader goes away is a failed write.
TEST(TampelFind, AFifoWhoseReaderGoesAwayIsAWriteError) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", LargestCrystalList());
    ASSERT_EQ(mkfifo((dir / "out.fifo").c_str(), 0600), 0);
    const int reader = open((dir / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::thread readsALittle([reader] {
        pollfd ready{reader, POLLIN, 0};
        char some[16];
        if (poll(&ready, 1, test::kHangGuardSeconds * 1000) == 1) [[maybe_unused]]
            const ssize_t ignored = read(reader, some, sizeof some);
        close(reader);
    });
    const ProgramRun run = RunFind(dir, "--if 0 --deviation 100000 -o out.fifo");
    readsALittle.join();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tampel-find: Stream write error.\n");
}

// A signal during a large write ends tampel-find as the signal does, and
// removes the named temporary file it was writing: every signal that ends a
// program and can be caught.
TEST(TampelFind, ASignalLeavesNoTemporaryFile) {
    if (!test::RunsAsRoot())
        return;  // FUSE mounts may be root's alone
    test::FolderWithoutUnnamedFiles dir;
    WriteBytes(dir.Path() / "Tampel.dat", LargestCrystalList());
    WriteBytes(dir.Path() / "report.tmv", "old report");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                             SIGXCPU, SIGRTMIN + 1}) {
        const pid_t find = fork();
        if (find == 0) {
            test::SetLimit(RLIMIT_CORE, 0);  // SIGQUIT and SIGXCPU leave no core file
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(dir.Path().c_str()) == 0)
                execl(TAMPEL_FIND, TAMPEL_FIND, "--if", "0", "--deviation", "100000", "-o",
                      "report.tmv", nullptr);
            _exit(127);
        }
        // Signal as soon as the temporary file appears: from then on it must
        // not outlive the program. One that ended first is reaped, and its
        // number (free again) signalled no more.
        int status = 0;
        pid_t ended = 0;
        while (Listing(dir.Path()) == "Tampel.dat report.tmv" &&
               (ended = waitpid(find, &status, WNOHANG)) == 0)
            ;
        if (ended == 0) {
            kill(find, signal);
            waitpid(find, &status, 0);
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(ReadBytes(dir.Path() / "report.tmv"), "old report");
        EXPECT_EQ(Listing(dir.Path()), "Tampel.dat report.tmv");
    }
}

// In a child about to run tampel-find: asks to be traced by the caller.
// LeakSanitizer cannot check a traced program and ends a sanitizer build's
// run at its exit instead, so the traced run checks no leaks (every run
// that is not traced does).
bool BeTraced() {
    const char* const options = std::getenv("ASAN_OPTIONS");
    const std::string withoutLeaks = options == nullptr || *options == '\0'
                                         ? "detect_leaks=0"
                                         : std::string(options) + ":detect_leaks=0";
    return setenv("ASAN_OPTIONS", withoutLeaks.c_str(), 1) == 0 &&
           ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0;
}

// Starts tampel-find on the largest list in its working folder with -o
// report.tmv, in a child that goes to dir, then takes on its fault (which
// may go on to a folder below), traced by the caller from its start;
// standard error goes to dir/err, or stays closed when errorClosed.
pid_t StartLargestSave(const std::filesystem::path& dir, const std::function<void()>& fault,
                       bool errorClosed = false) {
    const pid_t find = fork();
    if (find == 0) {
        try {
            if (chdir(dir.c_str()) != 0)
                _exit(126);
            fault();
        } catch (...) {
            _exit(126);
        }
        const int null = open("/dev/null", O_WRONLY);
        const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(null, 1);
        if (errorClosed)
            close(2);
        else
            dup2(err, 2);
        close(null);
        close(err);
        if (BeTraced())
            execl(TAMPEL_FIND, TAMPEL_FIND, "--if", "0", "--deviation", "100000", "-o",
                  "report.tmv", nullptr);
        _exit(127);
    }
    return find;
}

// Lets the traced save run until it enters the system call that writes its
// second piece of the new bytes over the old file (only that writing uses
// pwrite), and holds it there: the first piece is written over, the rest
// not; Release() lets it go on. When the save ends first or cannot be
// traced, fails the test, ends the save and returns false.
bool StopAtTheSecondPieceWrittenOver(pid_t find) {
    const auto fail = [find](const char* what, int status) {
        ADD_FAILURE() << what << " (wait status " << status << ")";
        kill(find, SIGKILL);
        waitpid(find, nullptr, 0);
        return false;
    };
    int status = 0;
    if (waitpid(find, &status, 0) != find || !WIFSTOPPED(status))
        return fail("tampel-find did not start", status);  // stopped at its exec, it did
    if (ptrace(PTRACE_SETOPTIONS, find, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        return fail("cannot trace tampel-find", status);
    int pieces = 0;
    int passOn = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, find, nullptr, passOn) != 0 ||
            waitpid(find, &status, 0) != find || !WIFSTOPPED(status)) {
            return fail("the save ended before it wrote over the old file", status);
        }
        passOn = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            passOn = WSTOPSIG(status);  // a signal of its own, delivered as it came
            continue;
        }
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, find, sizeof call, &call) <= 0)
            return fail("cannot read tampel-find's system call", status);
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_pwrite64 && ++pieces == 2)
            return true;
    }
}

void Release(pid_t find) {
    EXPECT_EQ(ptrace(PTRACE_DETACH, find, nullptr, nullptr), 0);
}

// Sends the held save a signal, which comes before it writes on, lets it go
// and checks that the signal ended it.
void EndHeldSave(pid_t find, int signal) {
    kill(find, signal);
    Release(find);
    int status = 0;
    waitpid(find, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
}

// The report the largest list gives, as a file saves it.
std::string LargestReport() {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", LargestCrystalList());
    EXPECT_EQ(RunFind(dir, "--if 0 --deviation 100000 -o r").status, 0);
    return ReadBytes(dir / "r");
}

// A report saved over a file that stays (here a mount point): a signal that
// ends tampel-find while it writes the new bytes over the old ones leaves
// the complete report beside the file, and standard error says where.
TEST(TampelFind, ASignalWhileWritingOverLeavesTheCompleteReport) {
    const std::string expected = LargestReport();
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", LargestCrystalList());
    WriteBytes(dir / "report.tmv", "old report");
    const pid_t find =
        StartLargestSave(dir.Path(), [&] { test::BindOnItself(dir / "report.tmv"); });
    if (!StopAtTheSecondPieceWrittenOver(find))
        return;
    EndHeldSave(find, SIGTERM);
    const std::string kept = (dir / "report.tmv.new").string();
    EXPECT_NE(ReadBytes(dir / "report.tmv"), expected) << "the report was written whole";
    EXPECT_TRUE(ReadBytes(kept) == expected) << "no complete report kept";
    EXPECT_EQ(ReadBytes(dir / "err"), "tampel-find: The new file is kept as " + kept + "\n");
}

// tampel-find's own handler, for each caught signal that ends it while it
// writes over another user's file: where the folder takes the copy (the file
// copied in), the complete report stays beside it and standard error says
// where; where it takes no new file (written over from memory), the signal
// waits until the report is whole, and nothing is said.
TEST(TampelFind, ASignalWhileWritingOverAnotherUsersFileLeavesACompleteReport) {
    if (!test::RunsAsRoot())
        return;
    const std::string expected = LargestReport();
    for (const bool folderTakesTheCopy : {true, false}) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(testing::Message() << (folderTakesTheCopy ? "copy in, " : "overwrite, ")
                                            << strsignal(signal));
            TemporaryDirectory dir;
            if (folderTakesTheCopy) {
                ASSERT_EQ(chown(dir.Path().c_str(), test::kNobody, test::kNobody), 0);
            }
            WriteBytes(dir / "Tampel.dat", LargestCrystalList());
            WriteBytes(dir / "report.tmv", "old report");
            WriteBytes(dir / "err", "");
            for (const char* name : {"report.tmv", "err"})
                ASSERT_EQ(chmod((dir / name).c_str(), 0666), 0);
            const pid_t find = StartLargestSave(dir.Path(), [] { test::BecomeNobody(); });
            if (!StopAtTheSecondPieceWrittenOver(find))
                return;
            EndHeldSave(find, signal);
            const std::string kept = (dir / "report.tmv.new").string();
            if (folderTakesTheCopy) {
                EXPECT_TRUE(ReadBytes(kept) == expected) << "no complete report kept";
                EXPECT_EQ(ReadBytes(dir / "err"),
                          "tampel-find: The new file is kept as " + kept + "\n");
                EXPECT_EQ(Listing(dir.Path()), "Tampel.dat err report.tmv report.tmv.new");
            } else {
                EXPECT_TRUE(ReadBytes(dir / "report.tmv") == expected) << "torn";
                EXPECT_EQ(ReadBytes(dir / "err"), "");
                EXPECT_EQ(Listing(dir.Path()), "Tampel.dat err report.tmv");
            }
        }
    }
}

// A failure after the old file began to change says where the complete
// report is, on a line after the message: here the file's owner replaces it
// while nobody writes over it.
TEST(TampelFind, AFailureWhileWritingOverSaysWhereTheReportIs) {
    if (!test::RunsAsRoot())
        return;
    TemporaryDirectory dir;
    ASSERT_EQ(chown(dir.Path().c_str(), test::kNobody, test::kNobody), 0);
    WriteBytes(dir / "Tampel.dat", LargestCrystalList());
    WriteBytes(dir / "report.tmv", "old report");
    chmod((dir / "report.tmv").c_str(), 0666);
    WriteBytes(dir / "other", "another version");
    const pid_t find = StartLargestSave(dir.Path(), [] { test::BecomeNobody(); });
    if (!StopAtTheSecondPieceWrittenOver(find))
        return;
    std::filesystem::rename(dir / "other", dir / "report.tmv");
    Release(find);
    int status = 0;
    waitpid(find, &status, 0);
    const std::string kept = (dir / "report.tmv.new").string();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadBytes(dir / "err"),
              "tampel-find: Stream write error.\nThe new file is kept as " + kept + "\n");
    EXPECT_TRUE(ReadBytes(kept) == LargestReport());
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), "another version");
}

// A file opened by a save must not become standard error: started with
// descriptor 2 closed, a signal while the report is written over a mount
// point leaves the note out of the file, which holds the report's first
// bytes, and the complete report kept beside it.
TEST(TampelFind, ASignalWithStandardErrorClosedWritesNoNoteIntoTheFile) {
    const std::string expected = LargestReport();
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", LargestCrystalList());
    WriteBytes(dir / "report.tmv", "old report");
    const pid_t find = StartLargestSave(
        dir.Path(), [&] { test::BindOnItself(dir / "report.tmv"); }, true);
    if (!StopAtTheSecondPieceWrittenOver(find))
        return;
    EndHeldSave(find, SIGTERM);
    const std::string report = ReadBytes(dir / "report.tmv");
    EXPECT_EQ(report.substr(0, 62), expected.substr(0, 62)) << "the note went into the file";
    EXPECT_TRUE(ReadBytes(dir / "report.tmv.new") == expected) << "no complete report kept";
}

// The note of a caught signal names the kept report by its full path, also
// in a folder whose path is longer than the system's limit for one path
// (4,096 bytes).
TEST(TampelFind, ASignalNamesTheKeptReportByItsFullPathInADeepFolder) {
    const std::string expected = LargestReport();
    TemporaryDirectory dir;
    const std::string step(200, 'd');
    std::string deep = dir.Path().string();
    int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int depth = 0; depth < 22; ++depth) {
        ASSERT_EQ(mkdirat(folder, step.c_str(), 0755), 0);
        const int below = openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = below;
        ASSERT_GE(folder, 0);
        deep += "/" + step;
    }
    const auto writeThere = [folder](const char* name, const std::string& bytes) {
        const int file = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(file);
    };
    writeThere("Tampel.dat", LargestCrystalList());
    writeThere("report.tmv", "old report");
    const pid_t find = StartLargestSave(dir.Path(), [&] {
        for (int depth = 0; depth < 22; ++depth) {
            if (chdir(step.c_str()) != 0)
                throw std::runtime_error("cannot go down");
        }
        test::BindOnItself("report.tmv");
    });
    if (StopAtTheSecondPieceWrittenOver(find)) {
        EndHeldSave(find, SIGTERM);
        EXPECT_EQ(ReadBytes(dir / "err"),
                  "tampel-find: The new file is kept as " + deep + "/report.tmv.new\n");
        std::string kept;
        const int copy = openat(folder, "report.tmv.new", O_RDONLY | O_CLOEXEC);
        char piece[65536];
        for (ssize_t got; copy >= 0 && (got = read(copy, piece, sizeof piece)) > 0;)
            kept.append(piece, static_cast<std::size_t>(got));
        close(copy);
        EXPECT_TRUE(kept == expected) << "no complete report kept";
    }
    close(folder);
    // Paths this long are beyond std::filesystem's removal.
    const std::string remove = "rm -rf " + test::ShellQuoted(dir.Path().string() + "/" + step);
    EXPECT_EQ(std::system(remove.c_str()), 0);
}

// A save through a link to a missing file, ended by a signal at any system
// call boundary of tampel-find's run (caught or kill -9): the file is there
// with the whole report, or not there at all, never empty or in part, and
// no temporary file stays.
TEST(TampelFind, ASignalAtAnyStepOfASaveThroughALinkToAMissingFileLeavesNoPartialFile) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("sub/report.tmv", dir / "out.tmv");
    const std::string expected = test::Fixture("worked-example.tmv");
    const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
    bool ranToItsEnd = false;
    for (int boundary = 1; !ranToItsEnd && boundary < 5000; ++boundary) {
        const int signal = signals[boundary % 4];
        std::filesystem::remove(dir / "sub/report.tmv");
        const pid_t find = fork();
        if (find == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(dir.Path().c_str()) == 0 && BeTraced())
                execl(TAMPEL_FIND, TAMPEL_FIND, "--if", "500", "--deviation", "10", "-o", "out.tmv",
                      nullptr);
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(find, &status, 0), find);
        ASSERT_TRUE(WIFSTOPPED(status)) << status;  // at its exec
        ASSERT_EQ(ptrace(PTRACE_SETOPTIONS, find, nullptr, PTRACE_O_TRACESYSGOOD), 0);
        // Each entry to and exit from a system call is a boundary.
        int passed = 0;
        int passOn = 0;
        for (;;) {
            ASSERT_EQ(ptrace(PTRACE_SYSCALL, find, nullptr, passOn), 0);
            ASSERT_EQ(waitpid(find, &status, 0), find);
            if (!WIFSTOPPED(status))
                break;
            passOn = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
            if (passOn == 0 && ++passed == boundary) {
                kill(find, signal);
                ptrace(PTRACE_DETACH, find, nullptr, nullptr);
                waitpid(find, &status, 0);
                break;
            }
        }
        SCOPED_TRACE(testing::Message() << strsignal(signal) << " at boundary " << boundary);
        if (WIFEXITED(status)) {
            ranToItsEnd = true;
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        }
        const std::string left = Listing(dir / "sub");
        if (left == "report.tmv")
            EXPECT_TRUE(ReadBytes(dir / "sub/report.tmv") == expected) << "a partial file";
        else
            EXPECT_EQ(left, "") << "left behind";
        EXPECT_EQ(Listing(dir.Path()), "Tampel.dat out.tmv sub");
        if (HasFailure())
            break;  // the first boundary that breaks it says enough
    }
    if (!HasFailure()) {
        EXPECT_TRUE(ranToItsEnd) << "no run reached its end";
    }
}

#endif

struct HostileInput {
    const char* name;
    std::function<void(const TemporaryDirectory&)> setUp;  // makes files in the folder
    test::ProgramInput input;
    std::string args;
    int status;
    std::string err;
};

void NoSetUp(const TemporaryDirectory&) {}

// Any input ends at once with a message or a report, in bounded memory.
TEST(TampelFind, EndsOnHostileInput) {
    const std::string tooLarge = "tampel-find: The crystal list is larger than 64 KiB.\n";
    const test::ProgramInput noInput;
    const std::string atTheBound = test::CrystalListOfSize(65536);
    const test::ProgramInput boundPipe{atTheBound, false};
    const test::ProgramInput endlessPipe{"y", true};
    const HostileInput inputs[] = {
        {"endless line on standard input", NoSetUp, endlessPipe, "-", 1, tooLarge},
        {"a gigabyte",
         [](const TemporaryDirectory& dir) {
             WriteBytes(dir / "big.dat", "1\n");
             std::filesystem::resize_file(dir / "big.dat", std::uintmax_t{1} << 30);
         },
         noInput, "big.dat", 1, tooLarge},
        {"one byte over", NoSetUp, noInput, "over.dat", 1, tooLarge},
        {"at the bound", NoSetUp, noInput, "bound.dat", 0, ""},
        {"all CR",
         [](const TemporaryDirectory& dir) {
             WriteBytes(dir / "cr.dat", std::string(1 << 20, '\r'));
         },
         noInput, "cr.dat", 1, tooLarge},
        {"a pipe under the bound", NoSetUp, boundPipe, "-", 0, ""},
#if !defined(_WIN32)
        // Special files that only POSIX systems have.
        {"endless NULs", NoSetUp, noInput, "/dev/zero", 1, tooLarge},
        {"endless line from a FIFO",
         [](const TemporaryDirectory& dir) {
             const std::string setUp = "cd '" + dir.Path().string() +
                                       "' && mkfifo list.fifo && "
                                       "(yes | tr -d '\\n' >list.fifo &)";
             ASSERT_EQ(std::system(setUp.c_str()), 0);
         },
         noInput, "list.fifo", 1, tooLarge},
#endif
    };
    for (const HostileInput& input : inputs) {
        TemporaryDirectory dir;
        WriteBytes(dir / "over.dat", test::CrystalListOfSize(65537));
        WriteBytes(dir / "bound.dat", atTheBound);
        input.setUp(dir);
        const ProgramRun run = RunFind(dir, input.args, input.input);
        EXPECT_EQ(run.status, input.status) << input.name;
        EXPECT_EQ(run.err, input.err) << input.name;
    }
}

TEST(TampelFind, ReadsNothingAfterTheListsEnd) {
    TemporaryDirectory dir;
    const ProgramRun run =
        RunFind(dir, "--if 500 --deviation 10 -",
                {test::Fixture("worked-example.dat") + "\x1A" + std::string(8 << 20, 'z')});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, test::Fixture("worked-example.tmv"));
}

// Quoted crystal list text cannot drive the terminal: control characters are
// escaped, other text passes as UTF-8.
TEST(TampelFind, EscapesControlCharactersInMessages) {
    struct Case {
        std::string line;
        std::string quoted;
    };
    for (const Case& c : {
             Case{"\x1B[31mRED", "\\x1B[31mRED"},
             Case{"12\x98", "12\\x98"},
             Case{"\t7\x7F", "\\x097\\x7F"},
             Case{"7\x1A\x01", "7\\x1A\\x01"},
             Case{"\xC3\xF6\xA0", "Гц\u00A0"},
         }) {
        TemporaryDirectory dir;
        WriteBytes(dir / "Tampel.dat", "1000\r\n" + c.line + "\r\n");
        const ProgramRun run = RunFind(dir, "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tampel-find: '" + c.quoted + "' is not a valid integer value.\n");
    }
}

}  // namespace
}  // namespace tampel
