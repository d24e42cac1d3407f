// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find as a whole process on crystal lists at the 64 KiB bound and on
// inputs without end: wall time and peak memory over a few runs each.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;

struct Run {
    double milliseconds;
    // Taken from ru_maxrss, which Linux gives in kilobytes.
    long peakKilobytes;
    // The exit status, or -1 when a signal ended the program or the pipe could not be made.
    int status;
};

// Runs tampel-find on listArg; with endless set, standard input is a pipe
// fed without end.
Run RunFind(const std::string& listArg, bool endless) {
    int feed[2] = {-1, -1};
    pid_t feeder = -1;
    if (endless) {
        if (pipe(feed) != 0)
            return {0, 0, -1};
        feeder = fork();
        if (feeder == 0) {
            // The feeder must not keep a read end of its own: with one, the pipe would still have
            // a reader after tampel-find ended, and the write would block for good instead of
            // failing.
            close(feed[0]);
            const std::string ys(4096, 'y');
            while (write(feed[1], ys.data(), ys.size()) > 0) {
            }
            // Leaves without flushing stdio buffers copied from the parent, which could print its
            // pending output twice.
            _exit(0);
        }
        close(feed[1]);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(endless ? feed[0] : null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(TAMPEL_FIND, "tampel-find", listArg.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails, so a status of 127 in the report points to a program that
        // could not be started.
        _exit(127);
    }
    // This copy of the read end goes too, so that the feeder's write fails once tampel-find is
    // gone; otherwise the waitpid below would never return.
    if (endless)
        close(feed[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so neither the feeder nor earlier runs raise its
    // peak.
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (feeder > 0)
        waitpid(feeder, nullptr, 0);
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void Report(const char* name, const std::string& listArg, bool endless = false) {
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(RunFind(listArg, endless));
    const auto [fastest, slowest] = std::minmax_element(
        runs.begin(), runs.end(),
        [](const Run& a, const Run& b) { return a.milliseconds < b.milliseconds; });
    long peak = 0;
    for (const Run& run : runs)
        peak = std::max(peak, run.peakKilobytes);
    std::printf("%-34s %6.1f - %6.1f ms   peak %5.1f MB   exit %d\n", name, fastest->milliseconds,
                slowest->milliseconds, static_cast<double>(peak) / 1024.0, runs.front().status);
}

}  // namespace

int main() {
    // Children inherit the ignored signal, so the feeder's write returns an error and its loop
    // ends normally.
    signal(SIGPIPE, SIG_IGN);
    const auto folder =
        std::filesystem::temp_directory_path() / ("tampel-find-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto file = [&](const char* name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the path is handed on.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    constexpr std::size_t kBound = 64 * 1024;
    std::printf("tampel-find, %d runs each: fastest - slowest, highest peak resident memory\n",
                kRuns);
    Report("empty list (process start-up)", file("empty.dat", ""));
    Report("one line at the bound", file("one-line.dat", std::string(kBound - 1, ' ') + "7"));
    Report("all LF at the bound", file("all-lf.dat", std::string(kBound, '\n')));
    Report("all CR at the bound", file("all-cr.dat", std::string(kBound, '\r')));
    Report("/dev/zero", "/dev/zero");
    Report("endless line on standard input", "-", true);
    const std::string gigabyte = file("gigabyte.dat", "");
    std::filesystem::resize_file(gigabyte, 1ull << 30);
    Report("1 GiB file", gigabyte);
    std::filesystem::remove_all(folder);
    return 0;
}
