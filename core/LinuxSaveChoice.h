// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tampel::linux_save {

struct OpenedPath;

// What the kernel says about an opened path that decides how it is saved.
struct PathFacts {
    bool exists = false;
    bool regular = false;               // a regular file (not a FIFO, device or socket)
    bool magicLink = false;             // reached through a magic link as the path's last part
    bool folderTakesNewFile = false;    // the process may add a name to the folder
    bool folderAppendOnly = false;      // no name there may be removed or replaced (chattr +a)
    bool mountRoot = false;             // the file is mounted there (bind-mounted)
    bool stickyRefusesRename = false;   // a sticky folder keeps the rename from replacing it
    bool mayGiveOwner = false;          // the new file can take the old one's owner and group
    bool unreadableAttributes = false;  // it has user.* attributes the process may not read
};

// How the bytes reach the file: one type of its own each (LinuxNewFile.h,
// LinuxRenameOver.h, LinuxCopyIn.h, LinuxWriteOver.h, LinuxStream.h).
enum class SaveChoice { Refuse, NewFile, RenameOver, CopyIn, WriteOver, Stream };

// Asks the kernel what the choice needs to know about the opened path.
PathFacts LearnFacts(const OpenedPath& opened);

// Only decides.
SaveChoice ChooseSave(const PathFacts& facts);

}  // namespace tampel::linux_save
