// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/stat.h>

#include <string>

#include "LinuxSaveParts.h"
#include "LinuxSaveStrategy.h"
#include "LinuxTemporaryFile.h"

namespace tampel::linux_save {

struct OpenedPath;

// A regular file replaced by a new one: the bytes go to a temporary file in
// its folder, nobody else's to read until the end; it is given the old
// file's owner and group at once, and after the last write its extended
// attributes (access ACL and capabilities among them) exactly, then its
// mode with the set-ID bits; synced; and renamed over the old file if the
// path still leads there. A link stays a link: the file it leads to is
// replaced. Saves of the file in place are waited for (kLockWaitSeconds).
// - Success: the new file at the path, once renamed, whatever follows.
// - Failure ("Stream write error"): the old file as it was, no temporary
//   file; UnfinishedFileLeftError names one that could not be removed.
class RenameOver final : public SaveStrategy {
public:
    // Throws nothing; IsOpen() says whether the temporary file was made and
    // took the old file's owner and group.
    explicit RenameOver(OpenedPath& opened);
    bool IsOpen() const { return owned_; }

    void Write(std::string_view bytes) override;
    void Commit() override;
    void Abandon() override;

private:
    std::string path_;
    Descriptor old_;
    struct stat oldStatus_;
    Descriptor folder_;
    std::string name_;
    TemporaryFile temporary_;
    bool owned_;
};

}  // namespace tampel::linux_save
