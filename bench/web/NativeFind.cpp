// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The web module's search and report built natively: the figures the
// browser benchmark sets beside the module's own timeFind.
//   tampel_web_find_bench [--runs N] [tampel-find's --if, --deviation, --side,
//                         --sort and CRYSTAL_FILE]
// With none of tampel-find's options: the worst case, bench/worst-case.dat at
// IF 465000 and D 500000. Prints one line of JSON:
//   {"runs":9,"medianMs":4.604,"minMs":4.554,"rowCount":990011,"reportBytes":22770321}
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "FindOptions.h"
#include "FindTiming.h"
#include "InputFile.h"
#include "ListText.h"
#include "WebSession.h"

namespace {

int Run(std::vector<std::string> args) {
    int runs = 9;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        if (*arg == "--runs" && arg + 1 != args.end()) {
            runs = std::stoi(arg[1]);
            args.erase(arg, arg + 2);
            break;
        }
    }
    if (args.empty())
        args = {"--deviation", "500000", TAMPEL_BENCH_DATA "/worst-case.dat"};
    const tampel::FindOptions options = tampel::ParseFindOptions(args);

    // The module's own list file lives in memory; natively, a temporary one.
    const std::string listFile = (std::filesystem::temp_directory_path() /
                                  ("tampel_web_find_bench." + std::to_string(getpid())))
                                     .string();
    tampel::WebSession session(listFile);
    const auto list = session.LoadList(
        tampel::ReadListFile(options.crystalFile, tampel::CrystalListByteLimit + 1));
    std::remove(listFile.c_str());
    if (const auto* bad = std::get_if<tampel::BadListLine>(&list)) {
        std::fprintf(stderr, "line %zu: %s\n", bad->line, bad->message.c_str());
        return 1;
    }
    const auto timed = tampel::TimeFind(session, options.intermediate, options.deviation,
                                        {options.side, options.order}, runs);
    if (const auto* bad = std::get_if<tampel::BadField>(&timed)) {
        std::fprintf(stderr, "%s\n", bad->message.c_str());
        return 1;
    }
    const auto& times = std::get<tampel::FindTimes>(timed);
    std::printf(
        "{\"runs\":%d,\"medianMs\":%.3f,\"minMs\":%.3f,\"rowCount\":%zu,\"reportBytes\":%zu}\n",
        times.runs, times.medianMs, times.minMs, times.rowCount, times.reportBytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tampel_web_find_bench: %s\n", error.what());
        return 2;
    }
}
