// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>

// The program reads no command line but two requests, answered on standard
// output before any window or display connection exists. Returns the exit
// status when the arguments (argv[1] on) ask for --help (-h) or --version,
// nothing otherwise: every other argument (a file from "Open with", a stray
// word in a shortcut) is ignored, and the program starts as usual. On
// Windows the answer goes to the console of the program that started this
// one (cmd.exe), unless standard output is redirected.
std::optional<int> AnswerCommandLineRequest(int argc, char** argv);
