// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxFileAttributes.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tampel::linux_save {
namespace {

// Reads and sets what a file carries besides its bytes, working on open descriptors throughout.
// The two private helpers turn the kernel's size-then-read calls into a list of names and an
// optional value, and the attribute functions build on them. The save that renames takes the owner
// first, then after its last write the extended attributes and then the mode. The save that writes
// in place instead records mode and capabilities before writing and restores them afterwards.
constexpr const char* kCapabilities = "security.capability";

std::vector<std::string> AttributeNames(int fd) {
    // The first call asks only for the size, the second reads. A failure of either counts as zero
    // bytes, so the caller gets an empty list.
    std::string names(static_cast<std::size_t>(std::max<ssize_t>(0, flistxattr(fd, nullptr, 0))),
                      '\0');
    names.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, flistxattr(fd, names.data(), names.size()))));
    std::vector<std::string> list;
    // Each name ends in a NUL: "user.a" and "user.b" start at 0 and 7, and the next position, 14,
    // is the size and ends the loop.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        list.emplace_back(names.c_str() + at);
    return list;
}

std::optional<std::string> Attribute(int fd, const std::string& name) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
    // A value that grew since its size was asked fails here and counts as absent; one that shrank
    // is cut below.
    if (got < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
}

}  // namespace

bool HasCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    // The set spans two 32-bit words: capability 38 is bit 6 of the second.
    return syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

bool MayGiveOwnerOf(const struct stat& old) {
    if (HasCapability(CAP_CHOWN))
        return true;
    if (old.st_uid != geteuid())
        return false;
    if (old.st_gid == getegid())
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, getgroups(0, nullptr))));
    groups.resize(static_cast<std::size_t>(
        std::max(0, getgroups(static_cast<int>(groups.size()), groups.data()))));
    return std::find(groups.begin(), groups.end(), old.st_gid) != groups.end();
}

bool TakeOwner(int fd, const struct stat& old) {
    struct stat made;
    if (fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool HasUnreadableUserAttributes(int fd) {
    for (const std::string& name : AttributeNames(fd)) {
        // Only a refusal counts; an attribute that vanished since the listing does not.
        if (name.starts_with("user.") && fgetxattr(fd, name.c_str(), nullptr, 0) < 0 &&
            (errno == EACCES || errno == EPERM))
            return true;
    }
    return false;
}

void MatchExtendedAttributes(int from, int to) {
    const std::vector<std::string> wanted = AttributeNames(from);
    for (const std::string& name : AttributeNames(to)) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            fremovexattr(to, name.c_str());
    }
    for (const std::string& name : wanted) {
        // One that cannot be read is skipped, and a value the new file already has under that name
        // stays.
        if (const auto value = Attribute(from, name))
            fsetxattr(to, name.c_str(), value->data(), value->size(), 0);
    }
}

bool TakeMode(int fd, const struct stat& old) {
    if (fchmod(fd, old.st_mode & 07777) == 0)
        return true;
    struct stat now;
    return fstat(fd, &now) == 0 && (now.st_mode & 07777) == (old.st_mode & 07777) &&
           now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

ClearedByWriting::ClearedByWriting(int fd) : capabilities_(Attribute(fd, kCapabilities)) {
    struct stat before;
    if (fstat(fd, &before) == 0)
        mode_ = before.st_mode & 07777;
}

// Capabilities first: a change of mode would not clear them, but they are
// worth less than the set-ID bits if only one can be set.
void ClearedByWriting::SetBack(int fd) const {
    if (capabilities_ && !Attribute(fd, kCapabilities))
        fsetxattr(fd, kCapabilities, capabilities_->data(), capabilities_->size(), 0);
    struct stat now;
    // With 04755 recorded and 0755 found, the mode is set again; a recorded 0644 is never touched,
    // nor is the 0 left by a failed fstat.
    if ((mode_ & (S_ISUID | S_ISGID)) != 0 && fstat(fd, &now) == 0 &&
        (now.st_mode & 07777) != mode_)
        fchmod(fd, mode_);
}

}  // namespace tampel::linux_save
