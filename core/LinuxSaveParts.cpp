// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxSaveParts.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tampel::linux_save {

// Wraps the system calls a save is built from: descriptor ownership, signal blocking, file lookups
// and identity checks, path text and a write loop. Failures come back as return values rather than
// exceptions, and callers often read errno straight after. Two names count as one file when device
// and inode agree, so the checks hold whatever spelling or link a path uses.
Descriptor::Descriptor(int fd) : fd_(fd) {
    if (fd_ >= 0 && fd_ <= STDERR_FILENO) {
        // F_DUPFD_CLOEXEC takes the lowest free number from 3 up: fd 1 becomes 4 if 3 is in use.
        // If it fails, fd_ ends as -1 and errno tells why, since the error is put back after
        // close.
        const int moved = fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        close(fd_);
        fd_ = moved;
        errno = error;
    }
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int Descriptor::Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool Descriptor::Close() noexcept {
    // Release empties fd_ before close runs, so a failed close is not repeated on a number Linux
    // may already have given to another file. Nothing open counts as success.
    return fd_ < 0 || close(Release()) == 0;
}

SignalsHeld::SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    // The mask is this thread's alone. Keeping the previous one lets holders nest: the inner one
    // restores a mask that still blocks.
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
}

SignalsHeld::~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int OpenHow(int folder, const std::string& path, std::uint64_t flags, std::uint64_t resolve) {
    open_how how{};
    how.flags = flags;
    how.resolve = resolve;
    return static_cast<int>(syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/", and "/d/a" gives "/d".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole path is the name; a path ending in a slash
    // gives an empty name.
    return path.substr(path.rfind('/') + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NamesFile(int folder, const std::string& name, int fd) {
    struct stat named;
    struct stat open;
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && SameFile(named, open);
}

bool PathLeadsTo(const std::string& path, int fd) {
    struct stat there;
    struct stat open;
    return stat(path.c_str(), &there) == 0 && fstat(fd, &open) == 0 && SameFile(there, open);
}

bool PathLeadsToName(const std::string& path, int folder, const std::string& name) {
    struct stat there;
    struct stat named;
    const bool reached = stat(path.c_str(), &there) == 0;
    // Only ENOENT proves absence; after another error the two sides cannot be compared.
    if (!reached && errno != ENOENT)
        return false;
    const bool held = fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    if (!held && errno != ENOENT)
        return false;
    return reached == held && (!reached || SameFile(there, named));
}

std::string KernelPathOf(int fd) {
    char path[PATH_MAX];
    const ssize_t size =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    // readlink adds no terminator and cuts silently, so a full buffer may be incomplete. Pipes and
    // sockets give text such as "pipe:[7]", which is no path.
    if (size <= 0 || size == sizeof path || path[0] != '/')
        return {};
    return std::string(path, static_cast<std::size_t>(size));
}

bool KernelTellsPaths() {
    return access("/proc/self/fd", X_OK) == 0;
}

std::string FullFolderPath(int fd, const std::string& folderAsGiven) {
    // The kernel names no path longer than a page.
    std::string known = KernelPathOf(fd);
    if (!known.empty())
        return known;
    if (folderAsGiven.starts_with('/'))
        return folderAsGiven;
    // glibc walks up the folders itself where the kernel's path is too long.
    const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
    const std::string base = here ? here.get() : ".";
    if (folderAsGiven == ".")
        return base;
    return (base == "/" ? "" : base) + "/" + folderAsGiven;
}

std::string HiddenName() {
    static unsigned long long sequence = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long mixed = static_cast<unsigned long long>(now) ^
                                     (static_cast<unsigned long long>(getpid()) << 32) ^
                                     (++sequence * 0x9E3779B97F4A7C15ull);
    char name[32];
    std::snprintf(name, sizeof name, ".tampel-%016llx", mixed);
    return name;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        // A write may be partial: if 4 of 10 bytes go out, the loop goes on with the other 6. A
        // signal before any byte only causes a retry.
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace tampel::linux_save
