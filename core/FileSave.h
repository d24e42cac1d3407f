// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tampel {

// One save of the file at a path (UTF-8), written so that the user's file is
// never lost, exposed or mistaken for another. The path is looked up by the
// system alone, with its protections (protected links, regular files and
// FIFOs in sticky folders, as for a shell's >; loops; the limit of 40
// links); the file saved is the one the path names when the save opens it,
// and a file replaced or removed meanwhile is looked up again. How the bytes
// reach the file is chosen once, when the save opens, and each way says what
// every outcome leaves (on Linux: core/LinuxNewFile.h, LinuxRenameOver.h,
// LinuxCopyIn.h, LinuxWriteOver.h, LinuxStream.h):
// - New file (a free name, or where a link leads to no file): written to a
//   temporary file in the folder, made as a new file there is made, and
//   given the name at the end if no file took it meanwhile. Failure: no
//   file at the name.
// - Replace (a regular file): written to a temporary file in its folder,
//   synced, given the old file's owner, group, extended attributes, access
//   ACL, capabilities and mode (set-ID bits included) after the last write,
//   and renamed over the old file if the path still leads there. A link
//   stays a link. Failure: the old file as it was. Once renamed, the save
//   has succeeded.
// - Copy in (another user's file the user may write, one in a sticky folder
//   the rename may not replace, a mount point, a file with user.*
//   attributes the user may not read, so that it keeps them): the new bytes
//   are written and synced beside it first, then written over the old ones
//   under a lock, with a complete copy kept beside it (FILE.new) until they
//   are synced. Failure before the old file changes: the old file as it
//   was, no copy. Failure after: KeptSaveError says where the copy is.
// - Write over (a file the user may write in a folder that takes no new
//   file, or whose names may not be removed): the bytes are held in memory
//   and written over the old ones under a lock with the catchable signals
//   held back, only where their room is made sure of first (file-size
//   limit, reservation or free space; never on a copy-on-write file system
//   such as btrfs). Failure before the old file changes: the old file as it
//   was. A failing disk, another program filling a disk that reserves
//   nothing, a disk quota there, or kill -9 while writing can still leave
//   it torn: there is nowhere to keep a copy.
// - Stream (a FIFO, a device, a file a process has open reached through a
//   magic link that is the path's last part, as /dev/stdout): written as it
//   goes. Failure: what was written stays.
// Saves that write over a file take its lock (flock) from before the first
// byte changes until the bytes are synced and checked, and a rename waits
// for it too: a second save waits up to 10 seconds, then fails with "Stream
// write error" and the file as the first left it. A program that takes no
// lock (a shell's >, most editors) can still write into the file meanwhile.
// A failure leaves no temporary file or reserved room; a file of the save's
// that cannot be removed is named by the failure (LeftFileError).
class FileSave {
public:
    // Opens the save without blocking (a FIFO with no reader fails at once).
    // Throws FileStreamError "Cannot create file " + shownName.
    FileSave(const std::string& path, const std::string& shownName);
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;
    // Without Commit: the old file as it was, no temporary file left.
    ~FileSave();

    // Appends bytes. Throws FileStreamError "Stream write error" (or
    // UnfinishedFileLeftError when its temporary file could not be removed);
    // the save has then been abandoned.
    void Write(std::string_view bytes);
    // Syncs the bytes to the disk and puts them in place; the folder is
    // synced as well as it can be. Throws FileStreamError "Stream write
    // error" (then the file is as each way above says), KeptSaveError when a
    // complete copy is kept, or UnfinishedFileLeftError.
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Saves bytes as the whole new content of the file at path.
// Throws what FileSave throws.
void SaveFile(const std::string& path, std::string_view bytes, const std::string& shownName);

// For a signal handler of a program that is being ended: removes the hidden
// temporary file of a save under way, if it has a name, and writes to fd,
// after prefix, the line UnfinishedSaveNote gives then, if any. A complete
// new file kept under a visible name stays. Safe in a signal handler.
void EndUnfinishedSave(int fd, std::string_view prefix) noexcept;

// The parts of EndUnfinishedSave. Removes the hidden temporary file of a save
// under way, if it has a name; false when it could not. Safe in a signal
// handler.
bool RemoveUnfinishedSave() noexcept;

// The line that names the file a save under way leaves, with its full path
// however long: while it writes over a file that it keeps a complete copy
// of, "The new file is kept as PATH"; after RemoveUnfinishedSave failed,
// "The unfinished file PATH could not be removed"; otherwise null. Safe in a
// signal handler.
const char* UnfinishedSaveNote() noexcept;

// Makes a file-size limit an ordinary write error ("Stream write error")
// instead of a signal that ends the program.
void TreatFileSizeLimitAsWriteError();

}  // namespace tampel
