// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tampel {

// One save of the file at a path (UTF-8), written so that the user's file is
// never lost, exposed or mistaken for another. The path is looked up by the
// system alone, with its protections (protected links, and on Linux
// protected regular files and FIFOs in sticky folders, as for a shell's >;
// loops; the limit of 40 links); a refusal is "Cannot create file NAME" with
// nothing written. The file saved is the one the path names when the save
// opens it; a file replaced or removed meanwhile is looked up again. How the
// bytes reach the file is chosen once, when the save opens. On Linux (each
// way a type of its own: core/LinuxNewFile.h, LinuxRenameOver.h,
// LinuxCopyIn.h, LinuxWriteOver.h, LinuxStream.h):
// - New file (a free name, or where a link that leads to no file leads):
//   written to a temporary file in the folder, made as a new file there is
//   made, and given the name at the end unless a file took it meanwhile.
//   Success: the file at the name. Failure: no file there, nothing left.
// - Rename over (a regular file): written to a temporary file in its folder,
//   given the old file's owner and group, after the last write its extended
//   attributes, access ACL, capabilities and mode (set-ID bits included),
//   synced, and renamed over the old file if the path still leads there.
//   A link stays a link. Success: once renamed, whatever follows. Failure:
//   the old file as it was, nothing left.
// - Copy in (another user's file the user may write, one in a sticky folder
//   the rename may not replace, a mount point, a file with user.*
//   attributes the user may not read, which it keeps): the bytes are
//   written and synced beside it, then written over the old ones under the
//   file's lock, with a complete copy kept beside it (FILE.new, .new2, ...)
//   until they are synced. Success: the new bytes in the old file, no copy.
//   Failure before the old file changes: as it was, no copy, no room
//   reserved. Failure after (a failing disk, a file system that reserves no
//   room filling up, the path led elsewhere by the end), or a signal then:
//   KeptSaveError (UnfinishedSaveNote for a signal) names the complete copy;
//   the old file may hold new bytes, old ones or a mix. kill -9 then: the
//   copy, unnamed by any message.
// - Write over (a file the user may write in a folder that takes no new
//   file, or whose names may not be removed, chattr +a): the bytes are held
//   in memory, then written over the old ones under the file's lock with
//   the signals that can be caught held back, only where their room is made
//   sure of first: within the file-size limit, reserved (fallocate) or else
//   free on the disk, and never on a copy-on-write file system (btrfs).
//   Success: the new bytes in the old file. Failure before the old file
//   changes (so wherever the room is not sure): as it was. No copy can be
//   kept, so a failing disk, a disk quota or another program filling a disk
//   that reserves nothing, kill -9, or a path led elsewhere by the end can
//   leave it torn ("Stream write error").
// - Stream (a FIFO, a device, a file a process has open reached through a
//   magic link that is the path's last part, as /dev/stdout): written as it
//   goes. Failure: what was written stays.
// Saves that write over a file hold its lock (flock) from before its first
// byte changes until it is synced and checked, and a rename waits for it
// too: a second save waits up to 10 seconds, then fails with "Stream write
// error" and the file as the first left it. A program that takes no lock (a
// shell's >, most editors) can still write into the file meanwhile. A file
// of its own that a failed save could not remove is named by the failure
// (LeftFileError); kill -9 between a temporary file's hidden name and its
// rename leaves that hidden file (".tampel-" and 16 hex digits).
// On Windows: a new or existing file is replaced (ReplaceFileW) or, in a
// folder that takes no new file, written over from memory; devices and
// pipes are streamed.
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
