// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxNewFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "Failure.h"
#include "LinuxSavePath.h"
#include "SaveSeams.h"

namespace tampel::linux_save {

NewFile::NewFile(OpenedPath& opened, bool mayBeNamed)
    : folder_(std::move(opened.folder)),
      name_(opened.name),
      temporary_(folder_.Get(), FullFolderPath(folder_.Get(), opened.folderAsGiven), 0666,
                 mayBeNamed) {}

void NewFile::Write(std::string_view bytes) {
    if (!temporary_.Write(bytes))
        throw StreamWriteError();
}

void NewFile::Commit() {
    if (seams::SyncFile(temporary_.Fd()) != 0)
        throw StreamWriteError();
    // Linked, not renamed: a file that came at the name meanwhile stays.
    if (!temporary_.LinkAs(name_))
        throw StreamWriteError();
    // The new file is in place: what follows cannot undo that.
    if (!temporary_.Discard())
        throw KeptSaveError(temporary_.HiddenPath());
    fsync(folder_.Get());
}

void NewFile::Abandon() {
    if (!temporary_.Discard())
        throw UnfinishedFileLeftError(temporary_.HiddenPath());
}

}  // namespace tampel::linux_save
