// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// What a file has beyond its bytes, as the Linux save reads and sets it.
namespace tampel::linux_save {

// Whether the process has the capability (CAP_CHOWN, CAP_FOWNER, ...) in
// effect.
bool HasCapability(int capability);

// Whether the process may give a file of its own the owner and group of old.
bool MayGiveOwnerOf(const struct stat& old);

// Gives the file fd the owner and group of old; false when it may not.
bool TakeOwner(int fd, const struct stat& old);

// Whether the file has an extended attribute in the user namespace that the
// process may not read (the owner's own write-only file).
bool HasUnreadableUserAttributes(int fd);

// Gives the file the old one's extended attributes, its access ACL and
// capabilities among them, and takes away those it gained from the folder (a
// default ACL) that the old file lacked. One the file system refuses is
// passed over, as the file is worth more than it.
void MatchExtendedAttributes(int from, int to);

// Sets the mode (set-ID bits too) of old on the file fd. A file system that
// holds no mode of its own (FAT-like) may refuse; that is no failure where
// the file already has the same access.
bool TakeMode(int fd, const struct stat& old);

// What writing a file clears (the set-user-ID and set-group-ID bits, its
// file capabilities), read before the first write and set back after the
// last one where the process may: as the owner, or with the capabilities.
class ClearedByWriting {
public:
    explicit ClearedByWriting(int fd);
    void SetBack(int fd) const;

private:
    mode_t mode_ = 0;
    std::optional<std::string> capabilities_;
};

}  // namespace tampel::linux_save
