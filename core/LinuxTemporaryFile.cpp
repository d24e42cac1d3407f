// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxTemporaryFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "LinuxSaveNotes.h"

namespace tampel::linux_save {

// Carries one new file from creation to its final name. It starts unnamed if the folder allows
// that, else under a hidden name; LinkAs then adds a name where none is, and RenameOver replaces
// one. hiddenName_ and the note for signal handlers change together while signals are held, so
// both tell of the same file. The folder descriptor is borrowed and must stay open as long as this
// object lives.
TemporaryFile::TemporaryFile(int folder, std::string folderPath, mode_t mode, bool mayBeNamed)
    : folder_(folder), folderPath_(std::move(folderPath)) {
    // An unnamed file can be given a name at the end only through /proc.
    if (KernelTellsPaths()) {
        fd_ = Descriptor(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        // These three errors mean that unnamed files are not supported here, so a hidden name is
        // worth trying. Another error, such as a full disk, ends the attempt with errno kept.
        if (fd_.IsOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return;
    }
    if (!mayBeNamed)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenName();
        const std::string path = HiddenPathOf(name);
        // Held from before the file exists until it is noted, so that no handler runs while the
        // file is there but unknown to it.
        const SignalsHeld held;
        fd_ = Descriptor(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd_.IsOpen()) {
            hiddenName_ = name;
            NoteHiddenFile(folder_, name, path);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

std::string TemporaryFile::HiddenPathOf(const std::string& name) const {
    return (folderPath_ == "/" ? "" : folderPath_) + "/" + name;
}

std::string TemporaryFile::HiddenPath() const {
    return hiddenName_.empty() ? std::string() : HiddenPathOf(hiddenName_);
}

bool TemporaryFile::LinkAs(const std::string& name) {
    if (hiddenName_.empty()) {
        // The /proc entry is a link to the open file; AT_SYMLINK_FOLLOW makes linkat name that
        // file and not the entry itself.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
        return linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (linkat(folder_, hiddenName_.c_str(), folder_, name.c_str(), 0) == 0)
        return true;
    // A file system without hard links (FAT-like): the hidden name moves.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    const SignalsHeld held;
    if (renameat2(folder_, hiddenName_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) != 0) {
        // Nor a rename that keeps a file there: the name is looked at first.
        struct stat there;
        // The order matters: errno is still the one from renameat2 when compared with EINVAL, and
        // fstatat then sets it anew. The plain rename, which would replace a file, runs only after
        // the lookup ends in ENOENT.
        if (errno != EINVAL || fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT || renameat(folder_, hiddenName_.c_str(), folder_, name.c_str()) != 0) {
            if (errno == ENOENT)
                errno = EEXIST;
            return false;
        }
    }
    hiddenName_.clear();
    ForgetHiddenFile();
    return true;
}

// An unnamed file is renamed through a hidden name of its own.
bool TemporaryFile::NameHidden() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenName();
        const std::string path = HiddenPathOf(name);
        const SignalsHeld held;
        // hiddenName_ is still empty here, so LinkAs goes through /proc. A name already taken
        // gives EEXIST and another is tried.
        if (LinkAs(name)) {
            hiddenName_ = name;
            NoteHiddenFile(folder_, name, path);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TemporaryFile::RenameOver(const std::string& name) {
    if (hiddenName_.empty() && !NameHidden())
        return false;
    const SignalsHeld held;
    // On failure the hidden name and its note stay, so Discard can still remove the file.
    if (renameat(folder_, hiddenName_.c_str(), folder_, name.c_str()) != 0)
        return false;
    hiddenName_.clear();
    ForgetHiddenFile();
    return true;
}

bool TemporaryFile::Discard() noexcept {
    if (hiddenName_.empty())
        return true;
    const SignalsHeld held;
    // A name already gone counts as removed. After another error the name is kept, so a later
    // Discard, at the latest the destructor's, tries again.
    if (unlinkat(folder_, hiddenName_.c_str(), 0) != 0 && errno != ENOENT)
        return false;
    hiddenName_.clear();
    ForgetHiddenFile();
    return true;
}

}  // namespace tampel::linux_save
