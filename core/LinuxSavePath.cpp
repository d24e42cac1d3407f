// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxSavePath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "LinuxMagicLink.h"
#include "SaveSeams.h"

namespace tampel::linux_save {
namespace {

// A folder opened for the save's lookups and its sync. A path the kernel gave
// has no links: none may have come into it since.
Descriptor OpenFolder(const std::string& folder, bool withoutLinks) {
    if (withoutLinks) {
        Descriptor fd(OpenHow(AT_FDCWD, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                              RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS));
        if (fd.IsOpen() || errno != ENOSYS)
            return fd;
    }
    return Descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

enum class Found { Path, LookAgain, Refused };

// The folder of the regular file open as target, and its name there; the
// kernel says where a link led. A file that the path no longer names there
// is looked up again.
Found FindInFolder(OpenedPath& opened) {
    std::string where = opened.path;
    const bool toldByKernel = !NamesFile(AT_FDCWD, opened.path, opened.target.Get());
    if (toldByKernel)
        where = KernelPathOf(opened.target.Get());
    if (where.empty())
        return Found::LookAgain;
    opened.name = NameOf(where);
    opened.folderAsGiven = FolderOf(where);
    opened.folder = OpenFolder(opened.folderAsGiven, toldByKernel);
    if (!opened.folder.IsOpen() || opened.name.empty() ||
        !NamesFile(opened.folder.Get(), opened.name, opened.target.Get()))
        return Found::LookAgain;
    return Found::Path;
}

// Removes the empty file that this save's open made where one had just gone;
// true when it is gone.
bool RemoveMadeFile(OpenedPath& opened, int made) {
    const std::string where = KernelPathOf(made);
    opened.name = NameOf(where);
    opened.folderAsGiven = FolderOf(where);
    opened.folder = OpenFolder(opened.folderAsGiven, true);
    return !where.empty() && opened.folder.IsOpen() &&
           NamesFile(opened.folder.Get(), opened.name, made) &&
           unlinkat(opened.folder.Get(), opened.name.c_str(), 0) == 0;
}

// A link that leads to no file. The kernel says whether it may be followed
// (fs.protected_symlinks): then a lookup of the path ends in ENOENT, not
// EACCES. Where it leads its text says, read here only to find that folder,
// which the kernel opens; nothing is made there until the save's end, so
// that no kill leaves an empty file.
Found FollowLinkToNoFile(OpenedPath& opened) {
    const Descriptor reached(open(opened.path.c_str(), O_PATH | O_CLOEXEC));
    if (reached.IsOpen())
        return Found::LookAgain;  // a file came meanwhile
    if (errno != ENOENT)
        return Found::Refused;
    for (int link = 0; link < 40; ++link) {
        char text[PATH_MAX];
        const ssize_t size =
            readlinkat(opened.folder.Get(), opened.name.c_str(), text, sizeof text);
        if (size <= 0 || size == sizeof text)
            return Found::LookAgain;
        const std::string next(text, static_cast<std::size_t>(size));
        const bool absolute = next.starts_with('/');
        opened.folderAsGiven =
            absolute ? FolderOf(next) : opened.folderAsGiven + "/" + FolderOf(next);
        opened.folder =
            Descriptor(openat(absolute ? AT_FDCWD : opened.folder.Get(), FolderOf(next).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        opened.name = NameOf(next);
        struct stat there;
        if (!opened.folder.IsOpen() || opened.name.empty())
            return Found::Refused;
        if (fstatat(opened.folder.Get(), opened.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Found::Path : Found::Refused;
        if (!S_ISLNK(there.st_mode))
            return Found::LookAgain;
    }
    return Found::Refused;
}

// No file at the end of the path: the name is free, or a link there leads to
// no file.
Found FindFreeName(OpenedPath& opened) {
    opened.name = NameOf(opened.path);
    opened.folderAsGiven = FolderOf(opened.path);
    opened.folder = OpenFolder(opened.folderAsGiven, false);
    if (!opened.folder.IsOpen() || opened.name.empty())
        return Found::Refused;
    struct stat there;
    if (fstatat(opened.folder.Get(), opened.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Found::Path : Found::Refused;
    if (!S_ISLNK(there.st_mode))
        return Found::LookAgain;  // a file came meanwhile
    return FollowLinkToNoFile(opened);
}

Found OpenAttempt(OpenedPath& opened) {
    opened = OpenedPath(std::string(opened.path));
    opened.magicLink = LastPartIsMagicLink(opened.path);
    const Descriptor probe(open(opened.path.c_str(), O_PATH | O_CLOEXEC));
    if (!probe.IsOpen()) {
        if (errno != ENOENT)
            return Found::Refused;
        seams::AfterSaveOpened();
        return FindFreeName(opened);
    }
    // Opened as a shell's > opens it, so that the kernel's protections for
    // files in sticky folders hold; without blocking, so that a FIFO with no
    // reader fails at once.
    opened.target = Descriptor(
        open(opened.path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!opened.target.IsOpen())
        return Found::Refused;
    seams::AfterSaveOpened();
    struct stat probed;
    if (fstat(opened.target.Get(), &opened.file) != 0 || fstat(probe.Get(), &probed) != 0)
        return Found::Refused;
    if (!SameFile(opened.file, probed)) {
        // Gone between the two opens, so that the second made it: it goes.
        if (S_ISREG(opened.file.st_mode) && opened.file.st_size == 0 &&
            opened.file.st_uid == geteuid()) {
            const SignalsHeld held;
            RemoveMadeFile(opened, opened.target.Get());
        }
        return Found::LookAgain;
    }
    if (opened.magicLink || !S_ISREG(opened.file.st_mode))
        return Found::Path;
    return FindInFolder(opened);
}

}  // namespace

std::optional<OpenedPath> OpenForSave(const std::string& path) {
    OpenedPath opened(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        switch (OpenAttempt(opened)) {
            case Found::Path:
                return opened;
            case Found::Refused:
                return std::nullopt;
            case Found::LookAgain:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tampel::linux_save
