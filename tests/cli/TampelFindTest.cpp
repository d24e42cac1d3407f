// Runs the real tampel-find and checks what a user of the command gets.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TestFiles.h"
#include "Version.h"

namespace tampel {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

struct FindRun {
    int status;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs tampel-find in dir with the given shell-quoted arguments.
FindRun RunFind(const TemporaryDirectory& dir, const std::string& args) {
    const std::string command = "cd " + Quote(dir.Path().string()) + " && " + Quote(TAMPEL_FIND) +
                                " " + args + " >stdout.bin 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    FindRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(dir / "stdout.bin"),
                ReadBytes(dir / "stderr.txt")};
    std::filesystem::remove(dir / "stdout.bin");
    std::filesystem::remove(dir / "stderr.txt");
    return run;
}

TEST(TampelFind, WritesTheReportFileBytes) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    const FindRun run = RunFind(dir, "--if 500 --deviation=10");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, test::Fixture("worked-example.tmv"));
    EXPECT_EQ(run.err, "");

    const FindRun utf8 = RunFind(dir, "--if=500 --deviation 10 --utf8 Tampel.dat");
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.out,
              "                1 Гармоника\nRX->1000     TX->1490\nRX->1490     TX->2000\n"
              "                2 Гармоника\nRX->1490     TX->1000\n");

    const FindRun none = RunFind(dir, "--if 500 --deviation 9");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

TEST(TampelFind, ReportsFailuresWithTheirMessage) {
    TemporaryDirectory dir;
    struct Case {
        std::string args;
        std::string err;
    };
    WriteBytes(dir / "bad.dat", "1000\r\n1O00\r\n");
    for (const Case& c : {
             Case{"", "tampel-find: File not found.\n"},
             Case{"--if= --deviation=x", "tampel-find: '' is not a valid integer value.\n"},
             Case{"--deviation=x", "tampel-find: 'x' is not a valid integer value.\n"},
             Case{"--if 'Гц'", "tampel-find: 'Гц' is not a valid integer value.\n"},
             Case{"bad.dat", "tampel-find: '1O00' is not a valid integer value.\n"},
         }) {
        const FindRun run = RunFind(dir, c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.args;
    }
}

TEST(TampelFind, AnswersUsageErrorsAndHelp) {
    TemporaryDirectory dir;
    const FindRun bad = RunFind(dir, "--frequency 5");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("usage: tampel-find"), std::string::npos);
    const FindRun help = RunFind(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tampel-find"), std::string::npos);
    const FindRun version = RunFind(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tampel-find ") + kVersion + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(TampelFind, ReplacesTheOutputFileOnlyOnSuccess) {
    TemporaryDirectory dir;
    WriteBytes(dir / "Tampel.dat", test::Fixture("worked-example.dat"));
    WriteBytes(dir / "report.tmv", "old report");

    const FindRun failed = RunFind(dir, "--if x -o report.tmv");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), "old report");

    const FindRun ok = RunFind(dir, "--if 500 --deviation 10 -o report.tmv");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), test::Fixture("worked-example.tmv"));

    const FindRun nowhere = RunFind(dir, "--if 500 -o missing/report.tmv");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "tampel-find: Cannot create file missing/report.tmv.\n");
    // Nothing but the list and the report is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace tampel
