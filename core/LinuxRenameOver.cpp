// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxRenameOver.h"

#include <unistd.h>

#include "Failure.h"
#include "LinuxFileAttributes.h"
#include "LinuxInPlaceFile.h"
#include "LinuxSavePath.h"
#include "SaveSeams.h"

namespace tampel::linux_save {

RenameOver::RenameOver(OpenedPath& opened)
    : path_(opened.path),
      old_(std::move(opened.target)),
      oldStatus_(opened.file),
      folder_(std::move(opened.folder)),
      name_(opened.name),
      temporary_(folder_.Get(), FullFolderPath(folder_.Get(), opened.folderAsGiven), 0600, true),
      owned_(temporary_.IsOpen() && TakeOwner(temporary_.Fd(), oldStatus_)) {}

void RenameOver::Write(std::string_view bytes) {
    if (!temporary_.Write(bytes))
        throw StreamWriteError();
}

void RenameOver::Commit() {
    const int fd = temporary_.Fd();
    MatchExtendedAttributes(old_.Get(), fd);
    // The mode after the last write, which clears the set-ID bits; then a
    // save that writes over the old file is waited for.
    if (!TakeMode(fd, oldStatus_) || seams::SyncFile(fd) != 0 || !LockForSave(old_.Get()))
        throw StreamWriteError();
    // The place the path led to when the save opened it, or nothing changes.
    if (!PathLeadsToName(path_, folder_.Get(), name_) || !temporary_.RenameOver(name_))
        throw StreamWriteError();
    // The new file is in place: a failing folder sync cannot undo that.
    fsync(folder_.Get());
}

void RenameOver::Abandon() {
    if (!temporary_.Discard())
        throw UnfinishedFileLeftError(temporary_.HiddenPath());
}

}  // namespace tampel::linux_save
