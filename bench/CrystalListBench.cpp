// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Loading the crystal list in its worst shapes at the 64 KiB bound, and inputs
// without end that stop at the bound: the loader alone, in this process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "CrystalList.h"
#include "Failure.h"
#include "LineStore.h"

namespace {

using tampel::InputFile;

// The folder is made on the first call, and later calls return the same path. The process id in
// its name keeps two runs at once from sharing files.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("tampel-list-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string ListFile(const std::string& name, const std::string& bytes) {
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Each load gets its own table and rows, so nothing carries over from the one before. A Failure
// just ends that load, and the time up to the throw still counts.
void Load(const std::string& path, InputFile::Kind kind) {
    tampel::CrystalTable table;
    tampel::LineStore rows;
    try {
        InputFile file = tampel::OpenCrystalList(path, kind);
        tampel::LoadCrystalList(file, table, rows);
    } catch (const tampel::Failure&) {
    }
    benchmark::DoNotOptimize(table.CrystalCount);
}

void LoadFile(benchmark::State& state, const std::string& path, InputFile::Kind kind) {
    for (auto _ : state)
        Load(path, kind);
}

// A line without end, written into a pipe until the reader goes.
void LoadEndlessPipe(benchmark::State& state) {
    // Without this, a write after the reader has closed would kill the process. With the signal
    // ignored, write returns -1 instead, which ends the writer's loop.
    signal(SIGPIPE, SIG_IGN);
    for (auto _ : state) {
        int ends[2];
        if (pipe(ends) != 0)
            state.SkipWithError("pipe");
        std::thread writer([out = ends[1]] {
            const std::string ys(4096, 'y');
            while (write(out, ys.data(), ys.size()) > 0) {
            }
            close(out);
        });
        Load("/dev/fd/" + std::to_string(ends[0]), InputFile::Kind::AnyFile);
        // The read end must close before the join: a writer blocked on a full pipe wakes with an
        // error only once no reader is left, so the other order would hang.
        close(ends[0]);
        writer.join();
    }
}

void Register() {
    constexpr std::size_t kBound = tampel::CrystalListByteLimit;
    // 65,535 spaces and one digit make 65,536 bytes, exactly the bound, so the only number sits in
    // the very last byte.
    const std::string oneLine = ListFile("one-line.dat", std::string(kBound - 1, ' ') + "7");
    const std::string allLf = ListFile("all-lf.dat", std::string(kBound, '\n'));
    const std::string allCr = ListFile("all-cr.dat", std::string(kBound, '\r'));
    const std::string gigabyte = ListFile("gigabyte.dat", "");
    // Growing the file adds zero bytes without writing them, so the gigabyte costs little disk
    // space where sparse files are supported.
    std::filesystem::resize_file(gigabyte, 1ull << 30);
    const auto regular = InputFile::Kind::RegularFile;
    benchmark::RegisterBenchmark("LoadAtTheBound/OneLine", LoadFile, oneLine, regular);
    benchmark::RegisterBenchmark("LoadAtTheBound/AllLf", LoadFile, allLf, regular);
    benchmark::RegisterBenchmark("LoadAtTheBound/AllCr", LoadFile, allCr, regular);
    benchmark::RegisterBenchmark("LoadPastTheBound/DevZero", LoadFile, "/dev/zero",
                                 InputFile::Kind::AnyFile);
    benchmark::RegisterBenchmark("LoadPastTheBound/GigabyteFile", LoadFile, gigabyte, regular);
    benchmark::RegisterBenchmark("LoadPastTheBound/EndlessPipe", LoadEndlessPipe);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
