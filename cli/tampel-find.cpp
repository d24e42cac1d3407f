// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find: the crystal pair search from the command line.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include "WidePath.h"
#else
#include <unistd.h>
#endif

#include "ConsoleText.h"
#include "Cp1251.h"
#include "CrystalList.h"
#include "Failure.h"
#include "FileSave.h"
#include "FindOptions.h"
#include "FoundPairsOutput.h"
#include "ReportOutput.h"
#include "StandardDescriptors.h"
#include "TerminalText.h"
#include "Version.h"

namespace {

// The numbers and the crystal list are checked before anything is written; a
// list that loads only in part is a failure, not a partial report.
void Run(const tampel::FindOptions& options) {
    const tampel::Frequency intermediate = tampel::NumberOption(options.intermediate);
    const tampel::Frequency deviation = tampel::NumberOption(options.deviation);
    // "-" is standard input; any file (a pipe too) is read under the list's bound.
    tampel::InputFile list =
        options.crystalFile == "-"
            ? tampel::InputFile::StandardInput()
            : tampel::OpenCrystalList(options.crystalFile, tampel::InputFile::Kind::AnyFile);
    tampel::CrystalTable table;
    tampel::DiscardingSink rows;
    tampel::LoadCrystalList(list, table, rows);

    tampel::ReportOutput out(options.outputFile);
    tampel::WriteFoundPairs(options, table, intermediate, deviation, out);
}

// Ends the program as the signal would, without the temporary file of an
// unfinished -o; a complete new file kept beside the one it was writing over
// stays, and standard error says where.
void EndWithoutUnfinishedSave(int signal) {
    tampel::EndUnfinishedSave(2, "tampel-find: ");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#if defined(_WIN32)

void RemoveUnfinishedSaveOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        // A signal the program was started to ignore stays ignored.
        if (std::signal(signal, EndWithoutUnfinishedSave) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

#else

// Whether a signal left as it is ends the program; SIGKILL and SIGSTOP
// cannot be caught.
bool EndsTheProgram(int signal) {
    for (const int other :
         {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU}) {
        if (signal == other)
            return false;
    }
    return true;
}

// Every signal that would end the program removes the temporary file first.
// One the program was started to ignore stays ignored, and one the runtime
// already handles (a sanitizer's) keeps its handler.
void RemoveUnfinishedSaveOnSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction was;
        if (!EndsTheProgram(signal) || sigaction(signal, nullptr, &was) != 0 ||
            was.sa_handler != SIG_DFL || (was.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction end {};
        end.sa_handler = EndWithoutUnfinishedSave;
        sigfillset(&end.sa_mask);
        sigaction(signal, &end, nullptr);
    }
}

#endif

// The whole command for its arguments (UTF-8); returns the exit status: 0 done,
// 1 a failure reported on standard error, 2 arguments not understood.
int RunCommand(const std::vector<std::string>& args) {
    tampel::FindOptions options;
    try {
        options = tampel::ParseFindOptions(args);
    } catch (const tampel::UsageError& error) {
        tampel::WriteText(stderr, "tampel-find: " + tampel::EscapeControls(error.what()) + "\n\n" +
                                      tampel::FindUsage());
        return 2;
    }
    tampel::TreatFileSizeLimitAsWriteError();
#if defined(SIGPIPE)
    // A FIFO named by -o whose reader went away is a failed write; a closed
    // pipe on standard output ends the program quietly, as usual.
    if (options.outputFile)
        std::signal(SIGPIPE, SIG_IGN);
#endif
    RemoveUnfinishedSaveOnSignals();
    try {
        if (options.help || options.version) {
            tampel::ReportOutput out(std::nullopt);
            out.Write(options.help ? tampel::FindUsage()
                                   : std::string("tampel-find ") + tampel::kVersion + "\n");
            out.Finish();
        } else {
            Run(options);
        }
    } catch (const tampel::Failure& failure) {
        tampel::WriteText(
            stderr,
            "tampel-find: " + tampel::EscapeControls(tampel::WithFullStop(failure.what())) + "\n");
        // A file the failed save left (where a complete copy is kept) is
        // named on a line of its own.
        if (const auto* left = dynamic_cast<const tampel::LeftFileError*>(&failure))
            tampel::WriteText(stderr, tampel::EscapeControls(left->Note()) + "\n");
        return 1;
    }
    return 0;
}

}  // namespace

#if defined(_WIN32)

// Windows hands the arguments over in UTF-16. Both streams are binary, so the
// bytes written are the same as on other systems: a report's CR LF stays one.
int wmain(int argc, wchar_t** argv) {
    tampel::OpenClosedStandardDescriptors();
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tampel::Utf8FromWide(argv[i]));
    return RunCommand(args);
}

#else

int main(int argc, char** argv) {
    tampel::OpenClosedStandardDescriptors();
    return RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}

#endif
