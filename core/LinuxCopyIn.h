// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <string>

#include "LinuxInPlaceFile.h"
#include "LinuxSaveParts.h"
#include "LinuxSaveStrategy.h"
#include "LinuxTemporaryFile.h"

namespace tampel::linux_save {

struct OpenedPath;

// A regular file that keeps what it is (another user's file the user may
// write, one in a sticky folder the rename may not replace, a mount point,
// one with attributes the user may not read): the bytes go to a temporary
// file in its folder and are synced; at Commit the old file is locked (a
// save of it under way is waited for), room for the new bytes is made in it
// (LinuxInPlaceFile.h), and the temporary file is given a visible name
// beside it (its name and ".new", ".new2", ...); then its bytes are written
// over the old ones, the file is cut to size, its set-ID bits and
// capabilities are set back where the user may, it is synced, and the copy
// is removed.
// - Success: the new bytes in the old file at the path, no copy.
// - Failure before the old file changes ("Stream write error"): the old file
//   as it was, nothing reserved, no copy.
// - Failure from then on (KeptSaveError), or a signal that ends the program
//   (UnfinishedSaveNote): the complete new file at KeptPath(); the old file
//   holds the new bytes, the old ones, or a mix, or the path leads elsewhere.
//   A copy that could not be removed after a success is reported the same.
// - kill -9 while writing over: the copy, with nothing to say where.
class CopyIn final : public SaveStrategy {
public:
    // Throws nothing; IsOpen() says whether the temporary file was made.
    explicit CopyIn(OpenedPath& opened);
    bool IsOpen() const { return temporary_.IsOpen(); }

    void Write(std::string_view bytes) override;
    void Commit() override;
    void Abandon() override;

private:
    std::string KeepVisible();
    void WriteOverFromCopy(const std::string& kept);

    InPlaceFile target_;
    Descriptor folder_;
    std::string folderPath_;
    std::string name_;
    TemporaryFile temporary_;
    off_t size_ = 0;
};

}  // namespace tampel::linux_save
