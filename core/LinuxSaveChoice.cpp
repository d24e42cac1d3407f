// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxSaveChoice.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LinuxFileAttributes.h"
#include "LinuxSavePath.h"

namespace tampel::linux_save {
namespace {

bool HasAttribute(int fd, const char* path, int flags, unsigned long long attribute) {
    struct statx about;
    return statx(fd, path, flags, 0, &about) == 0 &&
           (about.stx_attributes & about.stx_attributes_mask & attribute) != 0;
}

// The process owns neither the sticky folder nor the file, and may not act
// as the owner of others' files.
bool StickyRefusesRename(int folder, const struct stat& file) {
    struct stat place;
    return fstat(folder, &place) == 0 && (place.st_mode & S_ISVTX) != 0 &&
           place.st_uid != geteuid() && file.st_uid != geteuid() && !HasCapability(CAP_FOWNER);
}

}  // namespace

PathFacts LearnFacts(const OpenedPath& opened) {
    PathFacts facts;
    facts.exists = opened.Exists();
    facts.regular = facts.exists && S_ISREG(opened.file.st_mode);
    facts.magicLink = opened.magicLink;
    if (!opened.folder.IsOpen())
        return facts;
    const int folder = opened.folder.Get();
    facts.folderTakesNewFile = faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
    facts.folderAppendOnly = HasAttribute(folder, "", AT_EMPTY_PATH, STATX_ATTR_APPEND);
    if (!facts.exists)
        return facts;
    const int target = opened.target.Get();
    facts.mountRoot = HasAttribute(target, "", AT_EMPTY_PATH, STATX_ATTR_MOUNT_ROOT);
    facts.stickyRefusesRename = StickyRefusesRename(folder, opened.file);
    facts.mayGiveOwner = MayGiveOwnerOf(opened.file);
    facts.unreadableAttributes = HasUnreadableUserAttributes(target);
    return facts;
}

SaveChoice ChooseSave(const PathFacts& facts) {
    if (!facts.exists)
        return facts.folderTakesNewFile ? SaveChoice::NewFile : SaveChoice::Refuse;
    if (facts.magicLink || !facts.regular)
        return SaveChoice::Stream;
    // A folder where a copy could be neither put nor removed again.
    if (!facts.folderTakesNewFile || facts.folderAppendOnly)
        return SaveChoice::WriteOver;
    // The rename would be refused, or would give the file to the user who
    // saves it, or lose attributes that cannot be read to copy them: the
    // file keeps what it is, and all it has.
    if (facts.mountRoot || facts.stickyRefusesRename || !facts.mayGiveOwner ||
        facts.unreadableAttributes)
        return SaveChoice::CopyIn;
    return SaveChoice::RenameOver;
}

}  // namespace tampel::linux_save
