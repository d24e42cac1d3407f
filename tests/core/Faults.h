// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"

namespace tampel::test {

// The unprivileged user and group a child process becomes.
constexpr uid_t kNobody = 65534;

// How long a child process may run before it is ended as hung: long enough
// for any correct save or load on a loaded machine (a sanitizer build
// beside 14 busy cores), so that no verdict depends on the machine's speed.
constexpr unsigned kHangGuardSeconds = 300;

// Runs body in a forked child and returns what it returned; the child's
// faults (limits, a lost privilege) stay in the child. A child that takes
// more than kHangGuardSeconds is ended.
std::string InChild(const std::function<std::string()>& body);

// Makes the calling (child) process the unprivileged user nobody, without
// the supplementary groups of root.
void BecomeNobody();

// Makes the calling (child) process the user (and group) of that number,
// without supplementary groups.
void BecomeUser(uid_t user);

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

// Takes mounts of the calling (child) process's own and bind-mounts the file
// onto itself there, so that no rename may replace it.
void BindOnItself(const std::filesystem::path& file);

// The kinds of file system a test can make small: tmpfs, those the kernel
// mounts from an image on a loop device, and FAT-like ones through FUSE
// (fusefat, exfat-fuse), where every file has the mount's owner.
enum class FileSystemKind { Tmpfs, Ext2, Ext4, Btrfs, Xfs, Vfat, Exfat };

// The kind's name, as mount(8) knows it.
const char* NameOf(FileSystemKind kind);

inline void PrintTo(FileSystemKind kind, std::ostream* out) {
    *out << NameOf(kind);
}

// Why the machine cannot make a file system of the kind (no driver in the
// kernel, no mkfs or FUSE program); empty when it can.
std::string WhyNoFileSystem(FileSystemKind kind);

// A small file system of the given size (such as "4m", at least "16m" for
// btrfs and xfs), mounted on a fresh root-owned 0755 folder while it lives;
// needs root.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size, FileSystemKind kind = FileSystemKind::Tmpfs);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    FileSystemKind kind_;
    TemporaryDirectory image_;  // the image file and, for exfat, its loop device's name
    TemporaryDirectory folder_;
};

// Holds some of the kernel's settings under /proc/sys (such as
// {"fs/protected_regular", "2"}) at the given values while it lives; needs
// root. Each setting is the whole machine's, and tests run side by side in
// processes of their own: each one is held under an exclusive lock of its
// own (a file in a folder of root's), so that another holder of it waits
// until this one ends, and the locks are taken in the order of the
// settings' names, so that no two holders wait for each other. A test whose outcome depends on
// one of them holds it at the value it needs. At the end each setting is
// back at the machine's own value, which the lock's file records while it
// is held, so that a holder ended by SIGKILL leaves it for the next one to
// set back. A process holds at most one KernelSettings at a time.
class KernelSettings {
public:
    explicit KernelSettings(
        std::initializer_list<std::pair<const std::string, std::string>> values);
    ~KernelSettings();
    KernelSettings(const KernelSettings&) = delete;
    KernelSettings& operator=(const KernelSettings&) = delete;

private:
    struct Held {
        std::string path;
        int lock = -1;         // the lock's open file, whose flock holds the setting
        std::string machines;  // the value to set back
    };

    // Sets back and unlocks every setting held, the last taken first.
    void SetBack();

    std::vector<Held> held_;
};

// Gives a file or folder an attribute flag of chattr(1) ('a' append only,
// 'i' immutable) while it lives; needs root and a file system that has them.
class AttributeFlag {
public:
    AttributeFlag(const std::filesystem::path& path, char flag);
    ~AttributeFlag();
    AttributeFlag(const AttributeFlag&) = delete;
    AttributeFlag& operator=(const AttributeFlag&) = delete;

private:
    std::filesystem::path path_;
    char flag_;
};

// Sets the soft limit of one resource of the calling process.
void SetLimit(int resource, rlim_t value);

// The bytes of address space the calling process holds; 0 when the system
// does not say.
rlim_t AddressSpaceInUse();

// Raises the calling (child) process's limit of descriptors after a fault
// that left none free: UBSan's check of a virtual call, such as what(),
// opens a file.
void FreeDescriptorsForSanitizers();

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
