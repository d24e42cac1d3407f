#pragma once

#include <QStringList>
#include <optional>

// The program takes no arguments of its own but two requests, answered on
// standard output before any window or display connection exists. Returns the
// exit status when the arguments (argv[1] on) ask for --help (-h) or
// --version, nothing otherwise.
std::optional<int> AnswerCommandLineRequest(int argc, char** argv);

// Checks what is left of the command line once Qt has taken its own options
// (-platform, -style, ...); arguments is QApplication::arguments(), the
// program first. Returns exit status 2 after a message on standard error when
// anything is left, nothing when the program may start.
std::optional<int> RefuseLeftoverArguments(const QStringList& arguments);
