// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestFiles.h"

namespace tampel::test {

// The unprivileged user and group a child process becomes.
constexpr uid_t kNobody = 65534;

// Runs body in a forked child and returns what it returned; the child's
// faults (limits, a lost privilege) stay in the child. A child that takes
// more than 20 s is ended.
std::string InChild(const std::function<std::string()>& body);

// Makes the calling (child) process the unprivileged user nobody, without
// the supplementary groups of root.
void BecomeNobody();

// Takes one capability (such as CAP_FOWNER) from the calling (child)
// process, which keeps the others.
void DropCapability(int capability);

// Text quoted as one word for a POSIX shell.
std::string ShellQuoted(const std::string& text);

// Runs a shell command; returns what it wrote to its standard output and
// error, and its wait status in status.
std::string ShellOutput(const std::string& command, int& status);

// Whether the calling test may go on as root. A process that is not root
// runs just the current test again through `sudo -n`, reports its outcome
// (or that sudo is not available) as the test's, and returns false: the
// test then ends without doing its work a second time.
bool RunsAsRoot();

// Gives the calling (child) process mounts of its own, in a user namespace
// of its own when it is not root, so that it may bind-mount.
void TakeOwnMounts();

// A small tmpfs of the given size, mounted on a fresh folder while it lives;
// needs root.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TemporaryDirectory folder_;
};

// Sets the kernel's fs.protected_symlinks while it lives; needs root.
class ProtectedSymlinks {
public:
    ProtectedSymlinks();
    ~ProtectedSymlinks();
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

private:
    std::string before_;
};

// Sets the soft limit of one resource of the calling process.
void SetLimit(int resource, rlim_t value);

// The bytes of address space the calling process holds; 0 when the system
// does not say.
rlim_t AddressSpaceInUse();

// The lowest descriptor number not in use.
int LowestFreeDescriptor();

// A folder on a file system that makes no unnamed files (O_TMPFILE): a FUSE
// mount of a fresh folder, through bindfs.
class FolderWithoutUnnamedFiles {
public:
    FolderWithoutUnnamedFiles();
    ~FolderWithoutUnnamedFiles();
    FolderWithoutUnnamedFiles(const FolderWithoutUnnamedFiles&) = delete;
    FolderWithoutUnnamedFiles& operator=(const FolderWithoutUnnamedFiles&) = delete;

    const std::filesystem::path& Path() const { return mounted_.Path(); }

private:
    TemporaryDirectory source_;
    TemporaryDirectory mounted_;
};

}  // namespace tampel::test
