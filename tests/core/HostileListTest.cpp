// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Hostile and accidental crystal lists: each is loaded in a child process
// under an address-space limit and an alarm, so a runaway reader fails the
// test instead of taking the machine or hanging it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CrystalList.h"
#include "Failure.h"
#include "Faults.h"
#include "TestFiles.h"

namespace tampel {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

// Loads awkward crystal lists in child processes and compares the error text, the row count and
// the last row that come back. A HostileCase first makes its input in a temporary directory and
// returns a load function; LoadInChild runs that function under the memory limit, packs the
// outcome into one string with NULs between the parts, and the parent takes it apart. The limit is
// set inside the child and before the load, so the test process itself stays unlimited. A last
// test shows that the limit really stops a large allocation.
constexpr unsigned long kAllowance = 64ul << 20;  // address space above the child's own

// Copies each line, because the view is only good for the duration of the call. The copies count
// against the child's limit too.
struct KeptRows final : LineSink {
    std::vector<std::string> lines;
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
};

// Keeps these defaults when the child's report cannot be taken apart.
struct Outcome {
    std::string error;
    std::size_t rowCount = 0;
    std::string lastRow;
};

void LimitAddressSpace() {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{test::AddressSpaceInUse() + kAllowance,
                       test::AddressSpaceInUse() + kAllowance};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// A write to a pipe may take only part of the bytes, so the rest is offered again from where it
// stopped. An error or a count of 0 ends the attempt silently.
void WriteAll(int descriptor, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            return;
        done += static_cast<std::size_t>(count);
    }
}

// Runs load in a child with limited address space (and a hang guard); the
// outcome travels back from it. A child that dies (out of memory, alarm)
// fails the test.
Outcome LoadInChild(const std::function<void(CrystalTable&, LineSink&)>& load) {
    const std::string report = test::InChild([&load] {
        LimitAddressSpace();
        CrystalTable table;
        KeptRows rows;
        std::string error;
        try {
            load(table, rows);
        } catch (const Failure& failure) {
            error = failure.what();
        } catch (const std::bad_alloc&) {
            // Running out of memory is not a Failure, so it gets a text of its own that a test can
            // compare.
            error = "out of memory";
        }
        // The rows handed to the sink must be as many as the table counts, after a failed load
        // too. If they differ, -1 is converted to the unsigned type and arrives as
        // 18446744073709551615 with a 64-bit size, which no case expects.
        const bool agree = rows.lines.size() == static_cast<std::size_t>(table.CrystalCount);
        // The separator is added as a char, since a "\0" literal would be taken as an empty string
        // and add nothing.
        return error + '\0' + std::to_string(agree ? rows.lines.size() : -1) + '\0' +
               (rows.lines.empty() ? "" : rows.lines.back());
    });
    EXPECT_EQ(report.find("(the child "), std::string::npos)
        << "the loading child died: " << report;
    Outcome outcome;
    // If no NUL is found, first + 1 wraps round to 0 and the second search fails as well, so the
    // check below catches both.
    const std::size_t first = report.find('\0');
    const std::size_t second = report.find('\0', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return outcome;
    outcome.error = report.substr(0, first);
    outcome.rowCount = std::stoul(report.substr(first + 1, second - first - 1));
    // The row comes last and takes all that remains, so a NUL inside it does no harm.
    outcome.lastRow = report.substr(second + 1);
    return outcome;
}

// Loads path the way the window program does.
std::function<void(CrystalTable&, LineSink&)> WindowLoad(std::string path) {
    // The path is captured by value because the returned function outlives the parameter.
    return [path](CrystalTable& table, LineSink& rows) { LoadCrystalList(path, table, rows); };
}

// Loads path the way tampel-find does: any file, a pipe too.
std::function<void(CrystalTable&, LineSink&)> AnyFileLoad(std::string path) {
    return [path](CrystalTable& table, LineSink& rows) {
        // Opening happens inside the returned function, hence in the child, so an open that blocks
        // is ended by the alarm.
        InputFile file = OpenCrystalList(path, InputFile::Kind::AnyFile);
        LoadCrystalList(file, table, rows);
    };
}

struct HostileCase {
    const char* name;
    // Makes the list in dir and returns how to load it.
    std::function<std::function<void(CrystalTable&, LineSink&)>(const TemporaryDirectory& dir)>
        make;
    std::string error;
    // Rows delivered before the load ended, which may be some even when an error is expected:
    // OneByteOver wants 299 rows and a message.
    std::size_t rowCount;
    std::string lastRow;
};

std::string InDir(const TemporaryDirectory& dir, const std::string& bytes) {
    WriteBytes(dir / CrystalFileName, bytes);
    return (dir / CrystalFileName).string();
}

// The last row of a list of exactly 65536 bytes. The 299 rows before it take 9 bytes each, as
// "1000000" and its CR LF do, which is 2691; this row's own 7 and CR LF take 3, leaving 62842
// blanks.
const std::string kBlanksAnd7 = std::string(65536 - 299 * 9 - 3, ' ') + "7";

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"EndlessNuls", [](const auto&) { return AnyFileLoad("/dev/zero"); }, CrystalListTooLarge,
         0, ""},
        {"DeviceInTheWindowProgram", [](const auto&) { return WindowLoad("/dev/zero"); },
         "The crystal list is not a regular file", 0, ""},
        {"EndlessLineFromAPipe",
         [](const TemporaryDirectory& dir) {
             // A writer that never ends its third line; it dies when the
             // reader goes.
             const std::string fifo = (dir / "endless").string();
             mkfifo(fifo.c_str(), 0600);
             if (fork() == 0) {
                 const int out = open(fifo.c_str(), O_WRONLY);
                 WriteAll(out, "1\n2\n");
                 const std::string ys(4096, 'y');
                 while (write(out, ys.data(), ys.size()) > 0) {
                 }
                 _exit(0);
             }
             return AnyFileLoad(fifo);
         },
         CrystalListTooLarge, 2, "2"},
        {"GigabyteFile",
         [](const TemporaryDirectory& dir) {
             const std::string path = InDir(dir, "1\n2\n");
             std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
             return WindowLoad(path);
         },
         CrystalListTooLarge, 2, "2"},
        {"AtTheBound",
         [](const auto& dir) { return WindowLoad(InDir(dir, test::CrystalListOfSize(65536))); }, "",
         300, kBlanksAnd7},
        {"OneByteOver",
         [](const auto& dir) { return WindowLoad(InDir(dir, test::CrystalListOfSize(65537))); },
         CrystalListTooLarge, 299, "1000000"},
        {"CtrlZAtTheBoundThenMegabytes",
         [](const auto& dir) {
             return WindowLoad(
                 InDir(dir, test::CrystalListOfSize(65536) + "\x1A" + std::string(8 << 20, 'z')));
         },
         "", 300, kBlanksAnd7},
        {"AllCrAtTheBound",
         [](const auto& dir) { return WindowLoad(InDir(dir, std::string(65536, '\r'))); },
         "'' is not a valid integer value", 0, ""},
        {"AllCrPastTheBound",
         [](const auto& dir) { return WindowLoad(InDir(dir, std::string(1 << 20, '\r'))); },
         CrystalListTooLarge, 0, ""},
        {"FifoWithoutWriter",
         [](const TemporaryDirectory& dir) {
             const std::string fifo = (dir / CrystalFileName).string();
             mkfifo(fifo.c_str(), 0600);
             return WindowLoad(fifo);
         },
         "The crystal list is not a regular file", 0, ""},
    };
    return cases;
}

class HostileList : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileList, EndsWithItsMessageInBoundedMemory) {
    const HostileCase& c = GetParam();
    TemporaryDirectory dir;
    // The input is made in this process, and only the load it returns runs in the child.
    const Outcome outcome = LoadInChild(c.make(dir));
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.rowCount, c.rowCount);
    EXPECT_EQ(outcome.lastRow, c.lastRow);
    // Collects children that have already ended, such as the FIFO's writer, without waiting for
    // one that still runs.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, HostileList, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HostileList, TheChildsLimitHolds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#endif
    // A reader that kept a 100 MB line would run out of memory in the child.
    const Outcome outcome = LoadInChild(
        [](CrystalTable&, LineSink& rows) { rows.AddLine(std::string(100 << 20, 'x')); });
    // The 100 MiB string exceeds the 64 MiB allowance, so building it throws before AddLine is
    // reached. Without a working limit the error would be empty and the other cases would prove
    // nothing about memory.
    EXPECT_EQ(outcome.error, "out of memory");
}

}  // namespace
}  // namespace tampel
