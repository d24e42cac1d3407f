// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find against its floor (floor/FindFloor.c, the same bytes from
// plain C) on the worst case, in each output format: fresh processes writing
// to /dev/null, the two sides alternating which runs first, median wall
// times and the median of the rounds' ratios, which the target is for; and
// the same for processor time, which a busy machine disturbs less.
//   tampel_find_floor_bench [ROUNDS [TAMPEL_FIND]]
// TAMPEL_FIND is another build of the program to measure, such as an older
// one. The exit status is 3 when a ratio misses its target.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Median.h"

namespace {

const std::string kList = TAMPEL_BENCH_DATA "/worst-case.dat";
constexpr const char* kIntermediate = "465000";
constexpr const char* kDeviation = "500000";

// One run of a program: wall and processor (user and system) milliseconds.
struct Times {
    double wall;
    double processor;
};

// Runs program with args, its output to /dev/null; nothing when it did not
// end with status 0.
std::optional<Times> Run(const char* program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return Times{wall.count(), ms(usage.ru_utime) + ms(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* const find = argc > 2 ? argv[2] : TAMPEL_FIND;
    struct Format {
        const char* name;
        double target;  // the most the wall time's ratio may be
    };
    std::printf(
        "worst case (990,011 lines) to /dev/null, %d rounds: medians of wall time,\n"
        "of the rounds' ratios, and of processor time\n",
        rounds);
    std::printf("%-7s %12s %9s %7s %7s   %s\n", "format", "tampel-find", "floor", "ratio", "target",
                "processor: tampel-find, floor, ratio");
    bool met = true;
    for (const Format format : {Format{"report", 1.2}, Format{"csv", 1.3}, Format{"json", 1.5}}) {
        const std::vector<std::string> findArgs = {
            "--if", kIntermediate, "--deviation", kDeviation, "--format", format.name, kList};
        const std::vector<std::string> floorArgs = {format.name, kList, kIntermediate, kDeviation};
        std::vector<double> program[2];  // wall, processor
        std::vector<double> floor[2];
        std::vector<double> ratios[2];
        for (int round = 0; round < rounds; ++round) {
            // Whichever runs first finds the caches as the other left them.
            std::optional<Times> a;
            std::optional<Times> b;
            if (round % 2 == 0) {
                a = Run(find, findArgs);
                b = Run(TAMPEL_FIND_FLOOR, floorArgs);
            } else {
                b = Run(TAMPEL_FIND_FLOOR, floorArgs);
                a = Run(find, findArgs);
            }
            if (!a || !b) {
                std::fprintf(stderr, "a run of the %s format failed\n", format.name);
                return 1;
            }
            for (const int kind : {0, 1}) {
                const double mine = kind == 0 ? a->wall : a->processor;
                const double base = kind == 0 ? b->wall : b->processor;
                program[kind].push_back(mine);
                floor[kind].push_back(base);
                ratios[kind].push_back(mine / base);
            }
        }
        const double ratio = Median(ratios[0]);
        met = met && ratio <= format.target;
        std::printf("%-7s %9.1f ms %6.1f ms %6.2fx %6.1fx   %6.1f ms %6.1f ms %6.2fx%s\n",
                    format.name, Median(program[0]), Median(floor[0]), ratio, format.target,
                    Median(program[1]), Median(floor[1]), Median(ratios[1]),
                    ratio <= format.target ? "" : "  missed");
    }
    return met ? 0 : 3;
}
