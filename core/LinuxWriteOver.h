// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "LinuxInPlaceFile.h"
#include "LinuxSaveStrategy.h"

namespace tampel::linux_save {

struct OpenedPath;

// A regular file the user may write in a folder where no copy can be put
// (one that takes no new file) or removed again (chattr +a). The bytes are
// held in memory until Commit; then the old file is locked (a save of it
// under way is waited for) and room is made for them (LinuxInPlaceFile.h:
// the file-size limit, a reservation or else free space, and no
// copy-on-write file system, where no room can be made sure of); then they
// are written over the old ones with the signals that can be caught held
// back, the file is cut to size, its set-ID bits and capabilities are set
// back where the user may, and it is synced.
// - Success: the new bytes in the old file at the path.
// - Failure before the old file changes ("Stream write error"): the old file
//   as it was, nothing reserved; so on btrfs, and wherever the room cannot
//   be made sure of.
// - A write or sync failure after that (a failing disk; a disk filled by
//   another program where no room could be reserved, or a disk quota there),
//   kill -9, or a path that led elsewhere by the end ("Stream write error"):
//   no copy anywhere; the file may hold the new bytes, the old ones, or a mix.
class WriteOver final : public SaveStrategy {
public:
    explicit WriteOver(OpenedPath& opened);

    void Write(std::string_view bytes) override;
    void Commit() override;

private:
    InPlaceFile target_;
    std::string held_;
};

}  // namespace tampel::linux_save
