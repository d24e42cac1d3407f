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

#if defined(__SANITIZE_ADDRESS__)
const char* const kLimits = "";  // the sanitizer needs an unlimited address space
#else
const char* const kLimits = "ulimit -v 102400; ";  // 100 MiB
#endif

// Runs tampel-find in dir with the given shell-quoted arguments, in at most
// 100 MiB of address space and 20 s. Standard input is empty, or the output
// of feeder, a shell command run in dir.
FindRun RunFind(const TemporaryDirectory& dir, const std::string& args,
                const std::string& feeder = "") {
    std::string find = "(";
    find += kLimits;
    find += "exec timeout 20 " + Quote(TAMPEL_FIND) + " " + args + ")";
    std::string command = "cd " + Quote(dir.Path().string()) + " && ";
    command += feeder.empty() ? find + " </dev/null" : feeder + " | " + find;
    command += " >stdout.bin 2>stderr.txt";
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

struct HostileInput {
    const char* name;
    std::string setUp;  // shell commands run in the folder first
    std::string feeder;
    std::string args;
    int status;
    std::string err;
};

// Any input ends at once with a message or a report, in bounded memory.
TEST(TampelFind, EndsOnHostileInput) {
    const std::string tooLarge = "tampel-find: The crystal list is larger than 64 KiB.\n";
    const HostileInput inputs[] = {
        {"endless NULs", "", "", "/dev/zero", 1, tooLarge},
        {"endless line on standard input", "", "yes | tr -d '\\n'", "-", 1, tooLarge},
        {"endless line from a FIFO", "mkfifo list.fifo; (yes | tr -d '\\n' >list.fifo &)", "",
         "list.fifo", 1, tooLarge},
        {"a gigabyte", "printf '1\\n' >big.dat; truncate -s 1G big.dat", "", "big.dat", 1,
         tooLarge},
        {"one byte over", "", "", "over.dat", 1, tooLarge},
        {"at the bound", "", "", "bound.dat", 0, ""},
        {"all CR", "head -c 1048576 /dev/zero | tr '\\0' '\\r' >cr.dat", "", "cr.dat", 1, tooLarge},
        {"a pipe under the bound", "", "cat bound.dat", "-", 0, ""},
    };
    for (const HostileInput& input : inputs) {
        TemporaryDirectory dir;
        WriteBytes(dir / "over.dat", test::CrystalListOfSize(65537));
        WriteBytes(dir / "bound.dat", test::CrystalListOfSize(65536));
        if (!input.setUp.empty()) {
            const std::string setUp = "cd " + Quote(dir.Path().string()) + " && " + input.setUp;
            ASSERT_EQ(std::system(setUp.c_str()), 0) << input.name;
        }
        const FindRun run = RunFind(dir, input.args, input.feeder);
        EXPECT_EQ(run.status, input.status) << input.name;
        EXPECT_EQ(run.err, input.err) << input.name;
    }
}

TEST(TampelFind, ReadsNothingAfterTheListsEnd) {
    TemporaryDirectory dir;
    WriteBytes(dir / "list.dat",
               test::Fixture("worked-example.dat") + "\x1A" + std::string(8 << 20, 'z'));
    const FindRun run = RunFind(dir, "--if 500 --deviation 10 -", "cat list.dat");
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
        const FindRun run = RunFind(dir, "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tampel-find: '" + c.quoted + "' is not a valid integer value.\n");
    }
}

}  // namespace
}  // namespace tampel
