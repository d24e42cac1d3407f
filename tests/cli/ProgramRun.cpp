// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ProgramRun.h"

#include <stdexcept>
#include <thread>

#include "TestFiles.h"

#if defined(_WIN32)
#include <windows.h>

#include "WidePath.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tampel::test {
namespace {

// A guard against a program that hangs, long enough for any correct run on
// a loaded machine (under Wine, or a sanitizer build beside busy cores), so
// that no verdict depends on the machine's speed.
constexpr unsigned kTimeLimitSeconds = 300;

// The bytes to write at a time: endless input in large pieces, since every
// write costs a system call (and under Wine a trip to its server).
std::string FeedPiece(const ProgramInput& input) {
    std::string piece = input.bytes;
    // Appends whole copies only, so repeating the piece never breaks the pattern: 1 byte grows to
    // 65536, 3 bytes to 65538. Endless input needs non-empty bytes or this would not end; Run
    // starts Feed only when there are some.
    while (input.endless && piece.size() < (std::size_t{64} << 10))
        piece += input.bytes;
    return piece;
}

#if defined(_WIN32)

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character shows whether they need doubling.
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote turn into three
        // and the quote. Before other characters they stay as they are.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end stand before the closing quote, which an undoubled one would escape.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable, without which the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.string());
    return file;
}

// Writes the input into the pipe until it is written or the reader is gone.
void Feed(HANDLE pipe, const ProgramInput& input) {
    const std::string piece = FeedPiece(input);
    do {
        for (std::size_t done = 0; done < piece.size();) {
            DWORD written = 0;
            const DWORD size = static_cast<DWORD>(piece.size() - done);
            // Fails once no read handle is left. Feed owns the pipe and closes it on either way
            // out, which the reader sees as the end of its input.
            if (!WriteFile(pipe, piece.data() + done, size, &written, nullptr)) {
                CloseHandle(pipe);
                return;
            }
            done += written;
        }
    } while (input.endless);
    CloseHandle(pipe);
}

int Run(const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::filesystem::path& dir, const ProgramInput& input) {
    std::wstring commandLine = QuotedArgument(program.wstring());
    for (const std::string& arg : args)
        commandLine += L" " + QuotedArgument(WidePath(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    HANDLE feed = nullptr;
    if (input.bytes.empty()) {
        startup.hStdInput = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    } else {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&startup.hStdInput, &feed, &inherit, 0))
            throw std::runtime_error("cannot make a pipe");
        // The child must not inherit the writing end: holding it open itself, it would never see
        // its input end.
        SetHandleInformation(feed, HANDLE_FLAG_INHERIT, 0);
    }
    startup.hStdOutput = InheritableFile(dir / "stdout.bin", GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = InheritableFile(dir / "stderr.txt", GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // CreateProcessW may change the command line in place, so it gets the string's own writable
    // buffer.
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, dir.c_str(), &startup, &process);
    // The child has its own copies. With the reading end still open here, the feeder would block
    // on a full pipe instead of failing when the program stops reading.
    for (HANDLE file : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(file);
    std::thread feeder;
    if (feed != nullptr)
        feeder = std::thread(Feed, feed, std::cref(input));
    if (!started) {
        // Joined before the throw, since destroying a joinable thread ends the process. No reader
        // exists now, so the feeder's write fails and it returns.
        if (feeder.joinable())
            feeder.join();
        throw std::runtime_error("cannot start " + program.string());
    }
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, kTimeLimitSeconds * 1000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &status);
    } else {
        TerminateProcess(process.hProcess, 1);
        // Termination is only requested above; this waits until the process is gone and its files
        // are complete.
        WaitForSingleObject(process.hProcess, INFINITE);
        status = static_cast<DWORD>(-1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (feeder.joinable())
        feeder.join();
    return static_cast<int>(status);
}

#else

#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kAddressSpace = RLIM_INFINITY;  // the sanitizer needs all of it
#else
constexpr rlim_t kAddressSpace = rlim_t{100} << 20;
#endif

// Writes the input into the pipe until it is written or the reader is gone.
void Feed(int pipe, const ProgramInput& input) {
    const std::string piece = FeedPiece(input);
    do {
        for (std::size_t done = 0; done < piece.size();) {
            // A write may take only part of the bytes, so the loop goes on from done. With SIGPIPE
            // ignored, a missing reader gives -1 here.
            const ssize_t written = write(pipe, piece.data() + done, piece.size() - done);
            if (written < 0) {
                close(pipe);
                return;
            }
            done += static_cast<std::size_t>(written);
        }
    } while (input.endless);
    close(pipe);
}

// In the child: its folder, standard streams and limits, then the program.
[[noreturn]] void Start(char* const* argv, const std::filesystem::path& dir, int inputPipe) {
    // An ignored signal stays ignored through exec, so the program would inherit the SIG_IGN that
    // Run sets.
    signal(SIGPIPE, SIG_DFL);
    const rlimit addressSpace{kAddressSpace, kAddressSpace};
    const int input = inputPipe >= 0 ? inputPipe : open("/dev/null", O_RDONLY);
    // The folder comes first because the output files have relative names. A failed open gives -1,
    // which makes dup2 fail too.
    const bool ready = chdir(dir.c_str()) == 0 && dup2(input, 0) == 0 &&
                       dup2(open("stdout.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1) == 1 &&
                       dup2(open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2) == 2 &&
                       setrlimit(RLIMIT_AS, &addressSpace) == 0;
    if (ready) {
        alarm(kTimeLimitSeconds);  // survives exec: SIGALRM ends the program
        execv(argv[0], argv);
    }
    // Reached when the setup or execv fails; Run then returns 127. Unlike exit(), _exit() does not
    // flush output buffers copied from the parent.
    _exit(127);
}

int Run(const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::filesystem::path& dir, const ProgramInput& input) {
    // The pointers borrow from program and args, which outlive the call; execv wants char* but
    // does not write through them.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (!input.bytes.empty()) {
        // A reader that stops early must not end this process.
        signal(SIGPIPE, SIG_IGN);
        // O_CLOEXEC closes both original ends at exec, so the program does not hold its own input
        // open; the copy dup2 makes on descriptor 0 stays.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
    }
    const pid_t child = fork();
    if (child == 0)
        Start(argv.data(), dir, pipeEnds[0]);
    std::thread feeder;
    if (pipeEnds[0] >= 0) {
        // Leaves the child as the only reader, so that the feeder's write fails when the child
        // ends.
        close(pipeEnds[0]);
        feeder = std::thread(Feed, pipeEnds[1], std::cref(input));
    }
    int raw = 0;
    // After a failed fork child is -1 and nothing is waited for; the feeder, left without a
    // reader, still ends and is joined before the throw.
    const bool waited = child > 0 && waitpid(child, &raw, 0) == child;
    if (feeder.joinable())
        feeder.join();
    if (!waited)
        throw std::runtime_error("cannot start " + program.string());
    // A program ended by a signal, such as SIGALRM at the time limit, gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

#endif

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const ProgramInput& input) {
    // Made absolute because the program starts with dir as its working folder, where a relative
    // path would mean another place.
    const int status = Run(std::filesystem::absolute(program), args, dir, input);
    // Run returns after the program has ended, so both files are complete; they are read before
    // they are removed, and a later listing of dir does not show them.
    ProgramRun run{status, ReadBytes(dir / "stdout.bin"), ReadBytes(dir / "stderr.txt")};
    std::filesystem::remove(dir / "stdout.bin");
    std::filesystem::remove(dir / "stderr.txt");
    return run;
}

}  // namespace tampel::test
