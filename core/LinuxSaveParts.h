// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// The small pieces the Linux save's strategies share.
namespace tampel::linux_save {

// An open file descriptor that closes with its owner. It is never one of the
// standard descriptors 0, 1 and 2, so that a program started with one of
// them closed never writes its messages into a file being saved.
class Descriptor {
public:
    Descriptor() = default;
    // Takes fd (or -1 with errno) over.
    explicit Descriptor(int fd);
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor() { Close(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release() noexcept;
    // Closes it; false when close(2) reports a failure.
    bool Close() noexcept;

private:
    int fd_ = -1;
};

// Holds back the signals that can be caught while it lives.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// openat2(2), which glibc does not wrap; -1 with errno ENOSYS before Linux
// 5.6.
int OpenHow(int folder, const std::string& path, std::uint64_t flags, std::uint64_t resolve);

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

bool SameFile(const struct stat& a, const struct stat& b);

// Whether name in the folder (not a link there) is the open file fd.
bool NamesFile(int folder, const std::string& name, int fd);

// Whether the path, followed by the kernel, leads to the open file fd now;
// asks with no descriptor of its own.
bool PathLeadsTo(const std::string& path, int fd);

// Whether the path, followed by the kernel, leads to name in the folder now,
// whichever file that name holds (another save may have replaced it), or to
// no file where the name holds none.
bool PathLeadsToName(const std::string& path, int folder, const std::string& name);

// The path the kernel knows an open file by (/proc/self/fd); empty when it
// cannot tell.
std::string KernelPathOf(int fd);

// Whether the kernel can name an unnamed file or tell an open file's path.
bool KernelTellsPaths();

// The full path of a folder open as fd that the save reached as
// folderAsGiven: as the kernel names it, or else the given path made
// absolute, however long it is.
std::string FullFolderPath(int fd, const std::string& folderAsGiven);

// A short name of its own (".tampel-" and 16 hexadecimal digits), so that a
// target whose name is as long as names may be still has one beside it.
std::string HiddenName();

// Writes all the bytes at the end; false when the file takes no more.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace tampel::linux_save
