// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving a file on Linux. Paths are looked up by the kernel alone, so that
// its protections hold on every path a save takes: where the file a link leads
// to has to be found, the kernel tells (/proc/self/fd), and no link is read
// here.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <new>
#include <vector>

#include "Failure.h"
#include "FileSave.h"
#include "SaveSeams.h"

namespace tampel {

namespace {

// What a signal handler may look at: the hidden temporary file of the save
// under way (the name is stored before the folder, which marks it as in use),
// and the line that says where a complete new file is kept.
volatile std::sig_atomic_t unfinishedFolder = -1;
char unfinishedName[64];
volatile std::sig_atomic_t keptNoteReady = 0;
char keptNote[PATH_MAX + 64];

void NoteUnfinished(int folder, const std::string& name) {
    std::snprintf(unfinishedName, sizeof unfinishedName, "%s", name.c_str());
    unfinishedFolder = folder;
}

void ForgetUnfinished() {
    unfinishedFolder = -1;
}

void NoteKept(const std::string& keptPath) {
    std::snprintf(keptNote, sizeof keptNote, "%s", KeptSaveError::KeptSaveNote(keptPath).c_str());
    keptNoteReady = 1;
}

void ForgetKept() {
    keptNoteReady = 0;
}

// Holds back the signals that can be caught while it lives.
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

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// openat2(2), which glibc does not wrap; -1 with errno ENOSYS before Linux 5.6.
int OpenHow(const std::string& path, std::uint64_t flags, std::uint64_t resolve) {
    open_how how{};
    how.flags = flags;
    how.resolve = resolve;
    return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
}

// The path the kernel knows an open file by; empty when it has none.
std::string PathOfOpenFile(int fd) {
    char path[PATH_MAX];
    const ssize_t size =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    if (size <= 0 || size == sizeof path || path[0] != '/')
        return {};
    return std::string(path, static_cast<std::size_t>(size));
}

// Whether the path passes through a link to a process's open file, such as
// /dev/stdout's to /proc/self/fd/1: that file is written as the process has
// it open, never replaced.
bool ThroughOpenFile(const std::string& path) {
    const int fd = OpenHow(path, O_PATH | O_CLOEXEC, RESOLVE_NO_MAGICLINKS);
    if (fd >= 0)
        close(fd);
    return fd < 0 && errno == ELOOP;
}

// A folder opened for the save's lookups and its sync. A path the kernel gave
// has no links: none may have come into it since.
int OpenFolder(const std::string& folder, bool withoutLinks) {
    if (withoutLinks) {
        const int fd = OpenHow(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                               RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
        if (fd >= 0 || errno != ENOSYS)
            return fd;
    }
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Whether name in the folder is (not a link to) the open file fd.
bool NamesFile(int folder, const std::string& name, int fd) {
    struct stat named;
    struct stat open;
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && SameFile(named, open);
}

// Whether the path, followed by the kernel, leads to the open file fd.
bool PathLeadsTo(const std::string& path, int fd) {
    const int reached = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (reached < 0)
        return false;
    struct stat there;
    struct stat written;
    const bool same =
        fstat(reached, &there) == 0 && fstat(fd, &written) == 0 && SameFile(there, written);
    close(reached);
    return same;
}

// Whether the path, followed by the kernel, leads to name in the folder,
// whichever file that name holds now (a later save may have replaced it).
bool PathLeadsToName(const std::string& path, int folder, const std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int reached = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (reached < 0)
            return false;
        const std::string where = PathOfOpenFile(reached);
        struct stat there;
        struct stat expected;
        if (where.empty()) {
            // Without /proc: the file reached is the one the name holds.
            const bool same = fstat(reached, &there) == 0 &&
                              fstatat(folder, name.c_str(), &expected, AT_SYMLINK_NOFOLLOW) == 0 &&
                              SameFile(there, expected);
            close(reached);
            return same;
        }
        close(reached);
        // The file reached was replaced since: look again.
        constexpr std::string_view kGone = " (deleted)";
        if (where.size() > kGone.size() && where.ends_with(kGone))
            continue;
        return NameOf(where) == name && stat(FolderOf(where).c_str(), &there) == 0 &&
               fstat(folder, &expected) == 0 && SameFile(there, expected);
    }
    return false;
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

// Writes a piece of the new bytes over the old file's from offset at on.
bool WriteOver(int fd, std::string_view piece, off_t at) {
    seams::BeforeWritingOver(at);
    while (!piece.empty()) {
        const ssize_t written = pwrite(fd, piece.data(), piece.size(), at);
        if (written > 0) {
            piece.remove_prefix(static_cast<std::size_t>(written));
            at += written;
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t kPiece = 1 << 16;

// Reserves the disk space of size bytes in the file before the first of its
// bytes changes, so that a full disk or a quota stops the save while the old
// bytes are whole. A file system that cannot reserve (NFS before 4.2, many
// FUSE ones) is written over without: there a full disk can still stop the
// save part-way, as it can on a copy-on-write one (btrfs), which needs new
// space for every block written over.
bool Reserve(int fd, off_t size) {
    return size == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP ||
           errno == ENOSYS;
}

void ClearNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// An unnamed file can be given a name at the end only through /proc.
bool CanNameUnnamedFiles() {
    return access("/proc/self/fd", X_OK) == 0;
}

// A new file in the folder, open for reading and writing, unnamed where the
// file system allows; -1 with errno when none can be made.
int OpenTemporary(int folder, mode_t mode, std::string& name) {
    if (CanNameUnnamedFiles()) {
        const int fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const SignalsHeld held;
        const int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

// Links the temporary file fd, unnamed or named temporaryName, under name in
// the folder; false with errno when it cannot.
bool LinkTemporary(int fd, int folder, const std::string& temporaryName, const std::string& name) {
    if (temporaryName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    return linkat(folder, temporaryName.c_str(), folder, name.c_str(), 0) == 0;
}

// Gives an unnamed temporary file a hidden name in its folder.
bool NameUnnamed(int fd, int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryName();
        const SignalsHeld held;
        if (LinkTemporary(fd, folder, "", candidate)) {
            name = candidate;
            NoteUnfinished(folder, name);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return false;
}

// Gives the new file the owner and group of the one it replaces; false when
// the process may not.
bool TakeOwner(int fd, const struct stat& old) {
    struct stat made;
    if (fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

std::vector<std::string> AttributeNames(int fd) {
    std::string names(static_cast<std::size_t>(std::max<ssize_t>(0, flistxattr(fd, nullptr, 0))),
                      '\0');
    names.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, flistxattr(fd, names.data(), names.size()))));
    std::vector<std::string> list;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        list.emplace_back(names.c_str() + at);
    return list;
}

// Gives the new file the old one's extended attributes, its access ACL among
// them, and takes away those it gained from the folder (a default ACL) that
// the old file lacked. One the file system refuses is passed over, as the
// file is worth more than it.
void MatchExtendedAttributes(int from, int to) {
    const std::vector<std::string> wanted = AttributeNames(from);
    for (const std::string& name : AttributeNames(to)) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            fremovexattr(to, name.c_str());
    }
    for (const std::string& name : wanted) {
        const ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0)
            continue;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got >= 0)
            fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
    }
}

// Whether the process may act as the owner of any file (CAP_FOWNER).
bool ActsAsAnyOwner() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether a file is the root of a mount (a bind-mounted file), which no
// rename may replace.
bool IsMountPoint(int fd) {
    struct statx about;
    return statx(fd, "", AT_EMPTY_PATH, 0, &about) == 0 &&
           (about.stx_attributes & about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
}

// Whether a sticky folder keeps the file from being renamed over: the
// process owns neither and may not act as their owner.
bool StickyFolderRefusesRename(int folder, const struct stat& file) {
    struct stat place;
    return fstat(folder, &place) == 0 && (place.st_mode & S_ISVTX) != 0 &&
           place.st_uid != geteuid() && file.st_uid != geteuid() && !ActsAsAnyOwner();
}

}  // namespace

struct FileSave::State {
    // How the bytes reach the file, chosen when the save opens.
    enum class Strategy { Replace, CopyIn, Overwrite, Stream };

    // What one attempt at opening found.
    enum class Found { Strategy, LookAgain, Refused };

    std::string path;
    Strategy strategy = Strategy::Replace;
    int target = -1;  // the file the path names, open for writing; -1 for a new file
    struct stat old {};
    bool madeEmpty = false;  // this save made the target, empty, at the end of a link
    int folder = -1;         // the target's folder
    std::string name;        // the target's name in it
    int temporary = -1;
    std::string temporaryName;  // empty while the temporary file is unnamed
    std::string keptName;       // the visible name of a complete new file kept
    off_t size = 0;             // bytes written
    std::string held;           // Overwrite: the bytes until Commit
    bool failed = false;

    explicit State(std::string path) : path(std::move(path)) {}
    ~State() { Abandon(); }

    bool Open();
    Found OpenAttempt();
    Found OpenThroughFolder();
    Found FindInFolder();
    bool ChooseStrategy();

    void Write(std::string_view bytes);
    void CommitReplace();
    void CommitCopyIn();
    void CommitOverwrite();
    void CommitStream();
    std::string KeepVisible();
    std::string FolderPath() const;
    bool FinishOver();
    void Abandon() noexcept;
};

bool FileSave::State::Open() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        switch (OpenAttempt()) {
            case Found::Strategy:
                return true;
            case Found::Refused:
                return false;
            case Found::LookAgain:
                Abandon();
                break;
        }
    }
    return false;
}

// Opening the file for writing asks the kernel whether the user may write
// it, and tells what it is; without blocking, so that a FIFO with no reader
// fails at once.
FileSave::State::Found FileSave::State::OpenAttempt() {
    target = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (target < 0 && errno != ENOENT)
        return Found::Refused;
    seams::AfterSaveOpened();
    if (target < 0)
        return OpenThroughFolder();
    if (fstat(target, &old) != 0)
        return Found::Refused;
    if (!S_ISREG(old.st_mode) || ThroughOpenFile(path)) {
        // Such as /dev/stdout redirected to a file: written as the process
        // has it open, after what it holds.
        fcntl(target, F_SETFL, S_ISREG(old.st_mode) ? O_APPEND : 0);
        strategy = Strategy::Stream;
        return Found::Strategy;
    }
    return FindInFolder();
}

// No file at the end of the path: the name is free, or a link there leads to
// no file.
FileSave::State::Found FileSave::State::OpenThroughFolder() {
    name = NameOf(path);
    folder = OpenFolder(FolderOf(path), false);
    if (folder < 0 || name.empty())
        return Found::Refused;
    struct stat there;
    if (fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && ChooseStrategy() ? Found::Strategy : Found::Refused;
    if (!S_ISLNK(there.st_mode))
        return Found::LookAgain;  // a file came meanwhile
    // The kernel follows the link and makes the file, empty, as a shell's >
    // would, with the protections it gives links; the save then replaces it.
    close(folder);
    folder = -1;
    target = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (target < 0 || fstat(target, &old) != 0)
        return Found::Refused;
    madeEmpty = S_ISREG(old.st_mode) && old.st_size == 0;
    if (!S_ISREG(old.st_mode))
        return Found::LookAgain;
    return FindInFolder();
}

// The folder and the name in it of the regular file the path led to; the
// kernel says where a link led. A file that the path no longer names there
// is looked up again.
FileSave::State::Found FileSave::State::FindInFolder() {
    std::string where = path;
    const bool toldByKernel = !NamesFile(AT_FDCWD, path, target);
    if (toldByKernel)
        where = PathOfOpenFile(target);
    if (where.empty())
        return Found::LookAgain;
    name = NameOf(where);
    folder = OpenFolder(FolderOf(where), toldByKernel);
    if (folder < 0 || name.empty() || !NamesFile(folder, name, target))
        return Found::LookAgain;
    return ChooseStrategy() ? Found::Strategy : Found::Refused;
}

bool FileSave::State::ChooseStrategy() {
    const bool exists = target >= 0;
    // A file that replaces another is nobody else's to read until it has the
    // old file's permissions; a new one is made as creating it would make it.
    temporary = OpenTemporary(folder, exists ? 0600 : 0666, temporaryName);
    if (temporary < 0) {
        if (!exists || (errno != EACCES && errno != EPERM))
            return false;
        // The folder takes no new file, but the file may be written.
        strategy = Strategy::Overwrite;
    } else if (exists && (IsMountPoint(target) || StickyFolderRefusesRename(folder, old) ||
                          !TakeOwner(temporary, old))) {
        // A rename would be refused, or would hand the file to the user who
        // saves it. The temporary file stays the saver's, who may then
        // remove it in any folder.
        strategy = Strategy::CopyIn;
    } else {
        strategy = Strategy::Replace;
    }
    if (exists)
        ClearNonBlocking(target);
    return true;
}

void FileSave::State::Write(std::string_view bytes) {
    bool written = true;
    switch (strategy) {
        case Strategy::Overwrite:
            try {
                held.append(bytes);
            } catch (const std::bad_alloc&) {
                written = false;
            }
            break;
        case Strategy::Stream:
            written = WriteAll(target, bytes);
            break;
        default:
            written = WriteAll(temporary, bytes);
    }
    if (!written)
        throw StreamWriteError();
    size += static_cast<off_t>(bytes.size());
}

void FileSave::State::CommitReplace() {
    if (target >= 0) {
        MatchExtendedAttributes(target, temporary);
        // After the last write, which clears the set-user-ID and set-group-ID
        // bits.
        if (fchmod(temporary, old.st_mode & 07777) != 0)
            throw StreamWriteError();
    }
    if (seams::SyncFile(temporary) != 0)
        throw StreamWriteError();
    if (temporaryName.empty() && !NameUnnamed(temporary, folder, temporaryName))
        throw StreamWriteError();
    if (renameat(folder, temporaryName.c_str(), folder, name.c_str()) != 0)
        throw StreamWriteError();
    ForgetUnfinished();
    temporaryName.clear();
    madeEmpty = false;
    // The new file is in place: a failing folder sync cannot undo that, so it
    // is not reported as a failed save.
    fsync(folder);
    // The path may have been turned to another file meanwhile.
    if (!PathLeadsToName(path, folder, name))
        throw StreamWriteError();
}

// Writes the temporary file's bytes over the old file's, which keeps what it
// is; a complete copy stays under a visible name until they are all synced.
void FileSave::State::CommitCopyIn() {
    if (seams::SyncFile(temporary) != 0 || !Reserve(target, size))
        throw StreamWriteError();
    const std::string kept = KeepVisible();
    std::string piece(kPiece, '\0');
    for (off_t at = 0; at < size;) {
        const ssize_t got = pread(temporary, piece.data(), piece.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !WriteOver(target, std::string_view(piece.data(), got), at)) {
            ForgetKept();
            throw KeptSaveError(kept);
        }
        at += got;
    }
    if (!FinishOver()) {
        ForgetKept();
        throw KeptSaveError(kept);
    }
    {
        const SignalsHeld signalsHeld;
        unlinkat(folder, keptName.c_str(), 0);
        ForgetKept();
    }
    keptName.clear();
    fsync(folder);
}

// The visible name: the target's and ".new", then ".new2" and on; a short name
// of its own when the target's is as long as names may be. Returns the kept
// file's path.
std::string FileSave::State::KeepVisible() {
    const std::string folderPath = FolderPath();
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = shortName      ? TemporaryName().substr(1) + ".new"
                                      : attempt == 0 ? name + ".new"
                                                     : name + ".new" + std::to_string(attempt + 1);
        const SignalsHeld signalsHeld;
        if (LinkTemporary(temporary, folder, temporaryName, candidate)) {
            keptName = candidate;
            const std::string kept = folderPath + "/" + keptName;
            NoteKept(kept);
            if (!temporaryName.empty()) {
                unlinkat(folder, temporaryName.c_str(), 0);
                ForgetUnfinished();
                temporaryName.clear();
            }
            // The copy outlasts a power cut during the writing over.
            fsync(folder);
            return kept;
        }
        if (errno == ENAMETOOLONG && !shortName)
            shortName = true;
        else if (errno != EEXIST)
            throw StreamWriteError();
    }
    throw StreamWriteError();
}

// The target's folder as the kernel names it, to say where a copy is kept.
std::string FileSave::State::FolderPath() const {
    const std::string known = PathOfOpenFile(folder);
    return known.empty() ? FolderOf(path) : known == "/" ? "" : known;
}

// Nothing else holds the new bytes: the signals that can be caught wait until
// they are all written.
void FileSave::State::CommitOverwrite() {
    if (!Reserve(target, size))
        throw StreamWriteError();
    bool written = true;
    {
        const SignalsHeld signalsHeld;
        for (off_t at = 0; written && at < size; at += static_cast<off_t>(kPiece))
            written = WriteOver(target, std::string_view(held).substr(at, kPiece), at);
        written = written && FinishOver();
    }
    if (!written)
        throw StreamWriteError();
}

// Cuts the file written over to the new size and syncs it; true when the path
// still leads to it.
bool FileSave::State::FinishOver() {
    return ftruncate(target, size) == 0 && seams::SyncFile(target) == 0 &&
           PathLeadsTo(path, target);
}

void FileSave::State::CommitStream() {
    // FIFOs and terminals have nothing to sync.
    if (seams::SyncFile(target) != 0 && errno != EINVAL && errno != EROFS)
        throw StreamWriteError();
    const int fd = target;
    target = -1;
    if (close(fd) != 0)
        throw StreamWriteError();
}

void FileSave::State::Abandon() noexcept {
    // A file this save made at the end of a link goes again, unless someone
    // wrote into it meanwhile.
    if (madeEmpty) {
        struct stat now;
        if (folder >= 0 && NamesFile(folder, name, target) && fstat(target, &now) == 0 &&
            now.st_size == 0)
            unlinkat(folder, name.c_str(), 0);
        madeEmpty = false;
    }
    if (!temporaryName.empty()) {
        unlinkat(folder, temporaryName.c_str(), 0);
        ForgetUnfinished();
        temporaryName.clear();
    }
    for (int* fd : {&target, &temporary, &folder}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    // A kept copy stays where it was said to be.
    keptName.clear();
    held.clear();
}

FileSave::FileSave(const std::string& path, const std::string& shownName)
    : state_(std::make_unique<State>(path)) {
    if (!state_->Open()) {
        state_->Abandon();
        throw CannotCreateFile(shownName);
    }
}

FileSave::~FileSave() = default;

void FileSave::Write(std::string_view bytes) {
    if (state_->failed)
        throw StreamWriteError();
    state_->failed = true;
    state_->Write(bytes);
    state_->failed = false;
}

void FileSave::Commit() {
    State& save = *state_;
    if (save.failed || (save.target < 0 && save.temporary < 0))
        throw StreamWriteError();
    save.failed = true;
    switch (save.strategy) {
        case State::Strategy::Replace:
            save.CommitReplace();
            break;
        case State::Strategy::CopyIn:
            save.CommitCopyIn();
            break;
        case State::Strategy::Overwrite:
            save.CommitOverwrite();
            break;
        case State::Strategy::Stream:
            save.CommitStream();
            break;
    }
    save.Abandon();
}

void RemoveUnfinishedSave() noexcept {
    const int folder = unfinishedFolder;
    if (folder >= 0)
        unlinkat(folder, unfinishedName, 0);
}

const char* UnfinishedSaveNote() noexcept {
    return keptNoteReady ? keptNote : nullptr;
}

}  // namespace tampel
