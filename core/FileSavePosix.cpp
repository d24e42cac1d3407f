// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving a file on POSIX systems.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Failure.h"
#include "FileSave.h"
#include "FileSync.h"

namespace tampel {

int (*SyncFile)(int fd) = ::fsync;
void (*AfterSaveOpened)() = [] {};

namespace {

// The named temporary file of the save under way, for RemoveUnfinishedSave.
// The name is stored before the folder, which marks it as in use.
volatile std::sig_atomic_t unfinishedFolder = -1;
char unfinishedName[64];

void NoteUnfinished(int folder, const std::string& name) {
    std::snprintf(unfinishedName, sizeof unfinishedName, "%s", name.c_str());
    unfinishedFolder = folder;
}

void ForgetUnfinished() {
    unfinishedFolder = -1;
}

// Holds back signals while it lives, so that no signal ends the program
// between making a temporary file's name and noting it.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// A short name of its own, so that a target with a name as long as the
// system allows still gets a temporary file beside it.
std::string TemporaryName() {
    static unsigned long long sequence = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long mixed = static_cast<unsigned long long>(now) ^
                                     (static_cast<unsigned long long>(getpid()) << 32) ^
                                     (++sequence * 0x9E3779B97F4A7C15ull);
    char name[32];
    std::snprintf(name, sizeof name, ".tampel-%016llx", mixed);
    return name;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Links in /proc (such as /dev/stdout's) lead to a file a process has open,
// which is not to be replaced by another file of that name.
bool InProcesses(const std::string& folder) {
#if defined(__linux__)
    struct statfs fileSystem;
    return statfs(folder.c_str(), &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
#else
    return false;
#endif
}

// Where a path's symbolic links lead.
struct LinkEnd {
    std::string path;  // need not exist
    bool openFile;     // a process's open file, not a path
};

// The most symbolic links the system follows in one path (Linux's
// MAXSYMLINKS).
constexpr int kMostLinks = 40;

// Follows symbolic links as far as the system does. Nothing when they go
// round in a circle.
std::optional<LinkEnd> FollowLinks(std::string path) {
    for (int hop = 0;; ++hop) {
        struct stat link;
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return LinkEnd{path, false};
        if (hop == kMostLinks)
            return std::nullopt;
        if (InProcesses(FolderOf(path)))
            return LinkEnd{path, true};
        char leadsTo[4096];
        const ssize_t size = readlink(path.c_str(), leadsTo, sizeof leadsTo);
        if (size <= 0 || size == sizeof leadsTo)
            return std::nullopt;
        std::string next(leadsTo, static_cast<std::size_t>(size));
        if (next.front() != '/' && path.find('/') != std::string::npos)
            next = FolderOf(path) + "/" + next;
        path = next;
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all the bytes; false when the file takes no more.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Whether name in the folder is (not a link to) the open file fd.
bool NamesFile(int folder, const std::string& name, int fd) {
    struct stat named;
    struct stat open;
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && SameFile(named, open);
}

void ClearNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// An unnamed file can be given a name at the end only through /proc.
bool CanNameUnnamedFiles() {
    return access("/proc/self/fd", X_OK) == 0;
}

// A new file in the folder, unnamed where the file system allows; -1 with
// errno when none can be made.
int OpenTemporary(int folder, mode_t mode, std::string& name) {
#if defined(O_TMPFILE)
    if (CanNameUnnamedFiles()) {
        const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const SignalsHeld held;
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            NoteUnfinished(folder, name);
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return -1;
}

// Gives the new file the owner and group of the one it replaces; false when
// the process may not.
bool TakeOwner(int fd, const struct stat& old) {
    struct stat made;
    if (fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Copies the extended attributes, ACLs among them, that the file system
// takes; one it refuses is left out, as the file is worth more than it.
void CopyExtendedAttributes(int from, int to) {
#if defined(__linux__)
    const ssize_t listed = flistxattr(from, nullptr, 0);
    if (listed <= 0)
        return;
    std::string names(static_cast<std::size_t>(listed), '\0');
    names.resize(static_cast<std::size_t>(
        std::max<ssize_t>(0, flistxattr(from, names.data(), names.size()))));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* const name = names.c_str() + at;
        const ssize_t size = fgetxattr(from, name, nullptr, 0);
        if (size < 0)
            continue;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = fgetxattr(from, name, value.data(), value.size());
        if (got >= 0) {
            [[maybe_unused]] const int ignored =
                fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
        }
    }
#else
    (void)from;
    (void)to;
#endif
}

// Gives an unnamed temporary file a name in its folder.
bool NameUnnamed(int fd, int folder, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const SignalsHeld held;
        if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            NoteUnfinished(folder, name);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

}  // namespace

FileSave::FileSave(const std::string& path, const std::string& shownName) {
    const auto cannotCreate = [&] {
        Abandon();
        return CannotCreateFile(shownName);
    };
    // Opening the file for writing asks the system whether the user may
    // write it, and tells what it is; without blocking, so that a FIFO with
    // no reader fails at once. The links are followed after the open, so the
    // file is looked up again until the path still names the opened one.
    struct stat old;
    bool exists = false;
    std::optional<LinkEnd> target;
    for (int attempt = 0;; ++attempt) {
        fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0 ? errno != ENOENT : fstat(fd_, &old) != 0)
            throw cannotCreate();
        exists = fd_ >= 0;
        if (exists && !S_ISREG(old.st_mode)) {
            ClearNonBlocking(fd_);
            direct_ = true;
            return;
        }
        AfterSaveOpened();
        target = FollowLinks(path);
        if (!target)
            throw cannotCreate();
        if (target->openFile) {
            if (!exists)
                throw cannotCreate();
            // Such as /dev/stdout redirected to a file: written as the
            // process had it open, after what it holds.
            fcntl(fd_, F_SETFL, O_APPEND);  // and blocking
            direct_ = true;
            return;
        }
        struct stat reached;
        const bool named = lstat(target->path.c_str(), &reached) == 0
                               ? exists && SameFile(old, reached)
                               : !exists && errno == ENOENT;
        if (named)
            break;
        Abandon();
        if (attempt == 100)
            throw cannotCreate();
    }
    const std::string folder = FolderOf(target->path);
    targetName_ = NameOf(target->path);
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0 || targetName_.empty())
        throw cannotCreate();

    // A new file is made as creating it would make it; a file that replaces
    // another is nobody else's to read until it has the old permissions,
    // which come last, as a change of owner clears the set-user-ID bits.
    existing_ = fd_;
    fd_ = OpenTemporary(folder_, exists ? 0600 : 0666, temporaryName_);
    if (fd_ >= 0) {
        if (!exists)
            return;
        if (!TakeOwner(fd_, old)) {
            // Renaming would hand the file to the user who saves it.
            copiesIntoExisting_ = true;
            return;
        }
        CopyExtendedAttributes(existing_, fd_);
        if (fchmod(fd_, old.st_mode & 07777) != 0)
            throw cannotCreate();
        return;
    }
    if (exists && (errno == EACCES || errno == EPERM)) {
        // The folder takes no new file, but the file may be written.
        fd_ = existing_;
        existing_ = -1;
        ClearNonBlocking(fd_);
        direct_ = true;
        if (ftruncate(fd_, 0) != 0)
            throw cannotCreate();
        return;
    }
    throw cannotCreate();
}

FileSave::~FileSave() {
    Abandon();
}

void FileSave::Abandon() noexcept {
    for (int* fd : {&fd_, &existing_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    if (!temporaryName_.empty()) {
        unlinkat(folder_, temporaryName_.c_str(), 0);
        ForgetUnfinished();
        temporaryName_.clear();
    }
    if (folder_ >= 0)
        close(folder_);
    folder_ = -1;
}

void FileSave::Write(std::string_view bytes) {
    if (failed_ || !WriteAll(fd_, bytes)) {
        failed_ = true;
        throw StreamWriteError();
    }
}

void FileSave::Commit() {
    if (failed_ || fd_ < 0)
        throw StreamWriteError();
    failed_ = true;
    // FIFOs and terminals have nothing to sync.
    if (SyncFile(fd_) != 0 && errno != EINVAL && errno != EROFS)
        throw StreamWriteError();
    if (direct_) {
        // Written in place: a success only if the path still names the file.
        if (folder_ >= 0 && !NamesFile(folder_, targetName_, fd_))
            throw StreamWriteError();
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0)
            throw StreamWriteError();
        Abandon();
        return;
    }
    if (temporaryName_.empty() && !NameUnnamed(fd_, folder_, temporaryName_))
        throw StreamWriteError();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        throw StreamWriteError();
    if (!copiesIntoExisting_) {
        if (renameat(folder_, temporaryName_.c_str(), folder_, targetName_.c_str()) == 0) {
            ForgetUnfinished();
            temporaryName_.clear();
            // The new file is in place: a failing folder sync cannot undo
            // that, so it is not reported as a failed save.
            fsync(folder_);
            Abandon();
            return;
        }
        // A sticky folder keeps another user's file, a mount point stays.
        if (existing_ < 0 || (errno != EPERM && errno != EBUSY))
            throw StreamWriteError();
    }
    CopyIntoExisting();
    Abandon();
}

// The one way in which a file that cannot be replaced gets the new bytes,
// after they were written and synced to the temporary file.
void FileSave::CopyIntoExisting() {
    const int from = openat(folder_, temporaryName_.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        throw StreamWriteError();
    fd_ = from;  // closed by Abandon
    if (!NamesFile(folder_, targetName_, existing_))
        throw StreamWriteError();
    ClearNonBlocking(existing_);
    if (ftruncate(existing_, 0) != 0)
        throw StreamWriteError();
    char buffer[1 << 16];
    ssize_t size;
    while ((size = read(from, buffer, sizeof buffer)) != 0) {
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0)
            throw StreamWriteError();
        if (!WriteAll(existing_, std::string_view(buffer, static_cast<std::size_t>(size))))
            throw StreamWriteError();
    }
    if (SyncFile(existing_) != 0)
        throw StreamWriteError();
    const int fd = existing_;
    existing_ = -1;
    if (close(fd) != 0)
        throw StreamWriteError();
}

void RemoveUnfinishedSave() noexcept {
    const int folder = unfinishedFolder;
    if (folder >= 0)
        unlinkat(folder, unfinishedName, 0);
}

}  // namespace tampel
