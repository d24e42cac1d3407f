// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tampel::test {

// What a program reads on standard input: nothing when bytes is empty, else
// bytes through a pipe, once, or over and over until the program stops
// reading.
struct ProgramInput {
    std::string bytes;
    bool endless = false;
};

struct ProgramRun {
    int status;       // the exit status, -1 when the program did not exit
    std::string out;  // its standard output bytes
    std::string err;  // its standard error bytes
};

// Runs program with the arguments (UTF-8) in the folder dir and waits for it,
// for at most 300 s (a hang guard: then it is killed) and, on POSIX systems, in at most
// 100 MiB of address space. Its output goes through the files stdout.bin and
// stderr.txt in dir, which are removed afterwards.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const ProgramInput& input = {});

}  // namespace tampel::test
