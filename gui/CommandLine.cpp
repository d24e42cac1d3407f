// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

#include "CrystalList.h"
#include "Version.h"

namespace {

// Where the list is read from and how to start elsewhere, in the terms of
// the system: its shells, its menu, its manuals.
#ifdef _WIN32
constexpr const char* kStartingElsewhere =
    "To work with the list in another folder, start it in that folder, from a\n"
    "shortcut whose \"Start in\" names the folder or from cmd.exe:\n"
    "\n"
    "    cd /d D:\\radio\n"
    "    \"%LOCALAPPDATA%\\Programs\\Tampel\\Tampel.exe\"\n"
    "\n"
    "(C:\\Program Files\\Tampel\\Tampel.exe when installed for all users).\n"
    "The Start-menu shortcut starts it in your Documents folder, and first puts\n"
    "the sample list there when Documents holds no Tampel.dat.\n";
constexpr const char* kSeeAlso =
    "tampel-find.exe, beside Tampel.exe, runs the same search on the command\n"
    "line; see tampel-find.exe --help.\n";
#else
constexpr const char* kStartingElsewhere =
    "To work with the list in another folder, start it in that folder:\n"
    "\n"
    "    cd ~/radio && Tampel\n"
    "\n"
    "Started from the application menu, it starts in your documents folder\n"
    "(your home folder when there is none), and first puts the sample list\n"
    "there when that folder holds no Tampel.dat; see tampel-start(1).\n";
constexpr const char* kSeeAlso =
    "tampel-find runs the same search on the command line; see tampel-find(1).\n";
#endif

std::string Usage() {
    return "usage: Tampel [--help | --version]\n"
           "\n"
           "Tampel picks quartz crystals for AM/FM radio stations: every pair of a\n"
           "transmitter crystal TX and a receiver crystal RX, and every harmonic\n"
           "n = " +
           std::to_string(tampel::FirstHarmonic) + ".." + std::to_string(tampel::LastHarmonic) +
           ", with n*TX - IF within the permitted deviation of RX.\n"
           "\n"
           "It reads the crystal list Tampel.dat, one frequency in hertz per line, from\n"
           "the folder it is started in, and its crystal list editor saves it there.\n" +
           kStartingElsewhere +
           "\n"
           "  -h, --help   show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n" +
           kSeeAlso;
}

#ifdef _WIN32
// Whether standard output goes somewhere already: to the file or pipe of a
// redirection, or to a console the program was given.
bool OutputGoesSomewhere() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE &&
           GetFileType(output) != FILE_TYPE_UNKNOWN;
}
#endif

// Where the answer goes: standard output; but a Windows GUI program starts
// without a console, its output going nowhere, and then the answer goes to
// the console of the program that started it (cmd.exe, PowerShell) when
// there is one.
std::FILE* AnswerStream() {
#ifdef _WIN32
    if (OutputGoesSomewhere())
        return stdout;
    // Wine attaches a GUI program to its starter's console itself, without
    // standard handles: then AttachConsole is refused as for a second one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return stdout;
    // A new stream on the console: the C runtime's stdout, made without a
    // handle, cannot be reopened under Wine.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return stdout;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
    if (std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "w"))
        return stream;
#endif
    return stdout;
}

}  // namespace

std::optional<int> AnswerCommandLineRequest(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(Usage().c_str(), AnswerStream());
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::fprintf(AnswerStream(), "Tampel %s\n", tampel::kVersion);
            return 0;
        }
    }
    return std::nullopt;
}
