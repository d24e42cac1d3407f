// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxInPlaceFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "SaveSeams.h"

namespace tampel::linux_save {
namespace {

// File systems that write every changed block to a new place.
bool CopiesOnWrite(int fd) {
    struct statfs about;
    if (fstatfs(fd, &about) != 0)
        return true;
    constexpr long kBcachefs = 0xca451a4e;
    constexpr long kZfs = 0x2fc12fc1;
    return about.f_type == BTRFS_SUPER_MAGIC || about.f_type == kBcachefs || about.f_type == kZfs;
}

bool WithinFileSizeLimit(off_t size) {
    struct rlimit limit;
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// Free space for the growth beyond the blocks the file has, with room for
// the blocks that map them (a file system without extents needs about one
// for every thousand). A file system that says nothing of its space is
// taken at its word only where a copy is kept.
bool FreeSpaceFor(int fd, off_t size, bool withoutCopy) {
    struct stat file;
    struct statvfs disk;
    if (fstat(fd, &file) != 0 || fstatvfs(fd, &disk) != 0 || disk.f_blocks == 0)
        return !withoutCopy;
    const unsigned long long held = static_cast<unsigned long long>(file.st_blocks) * 512;
    const unsigned long long wanted = static_cast<unsigned long long>(size);
    if (wanted <= held)
        return true;
    const unsigned long long blocks =
        HasCapability(CAP_SYS_RESOURCE) ? disk.f_bfree : disk.f_bavail;
    const unsigned long long growth = wanted - held;
    return blocks * disk.f_frsize >= growth + growth / 512 + 16 * disk.f_frsize;
}

void Pause(long milliseconds) {
    const timespec pause{0, milliseconds * 1000000};
    nanosleep(&pause, nullptr);
}

}  // namespace

InPlaceFile::InPlaceFile(Descriptor target, std::string path)
    : target_(std::move(target)), path_(std::move(path)), cleared_(target_.Get()) {}

bool LockForSave(int fd) {
    long waited = 0;
    for (long pause = 1;; pause = std::min(pause * 2, 100L)) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        // A file system that keeps no locks (ENOLCK) leaves the file to
        // every writer, as it is for programs that take no lock.
        if (errno == ENOLCK)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (waited >= kLockWaitSeconds * 1000L)
            return false;
        Pause(pause);
        waited += pause;
    }
}

bool InPlaceFile::MakeRoom(off_t size, bool withoutCopy) {
    if (!WithinFileSizeLimit(size) || (withoutCopy && CopiesOnWrite(target_.Get())))
        return false;
    if (size == 0)
        return true;
    // Reserved beyond the end, the room does not count against the
    // file-size limit, which was checked above.
    if (fallocate(target_.Get(), FALLOC_FL_KEEP_SIZE, 0, size) == 0) {
        reserved_ = size;
        return true;
    }
    // A file system that cannot reserve (ext2, NFS before 4.2, many FUSE
    // ones): the room is what the disk has free now.
    if (errno == EOPNOTSUPP || errno == ENOSYS)
        return FreeSpaceFor(Fd(), size, withoutCopy);
    // A full disk may have given part of the room: it goes back.
    reserved_ = size;
    GiveBackRoom();
    return false;
}

void InPlaceFile::GiveBackRoom() noexcept {
    const off_t reserved = reserved_;
    reserved_ = 0;
    struct stat now;
    if (reserved == 0 || fstat(target_.Get(), &now) != 0 || reserved <= now.st_size)
        return;
    // The blocks reserved beyond the end go: punched out (tmpfs, XFS) or
    // dropped by a cut to the file's own size (ext4).
    fallocate(target_.Get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, now.st_size,
              reserved - now.st_size);
    [[maybe_unused]] const int ignored = ftruncate(target_.Get(), now.st_size);
}

bool InPlaceFile::WriteOver(std::string_view piece, off_t at) {
    seams::BeforeWritingOver(at);
    while (!piece.empty()) {
        const ssize_t written = pwrite(target_.Get(), piece.data(), piece.size(), at);
        if (written > 0) {
            piece.remove_prefix(static_cast<std::size_t>(written));
            at += written;
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool InPlaceFile::Finish(off_t size) {
    if (ftruncate(target_.Get(), size) != 0)
        return false;
    reserved_ = 0;  // the cut gave back what was not used
    cleared_.SetBack(target_.Get());
    const bool done = seams::SyncFile(target_.Get()) == 0 && PathLeadsTo(path_, target_.Get());
    flock(target_.Get(), LOCK_UN);
    return done;
}

}  // namespace tampel::linux_save
