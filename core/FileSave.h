// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tampel {

// One save of the file at a path (UTF-8), written so that the user's file is
// never lost, exposed or mistaken for another. The path is looked up by the
// system alone, with its protections (protected symbolic links and the like,
// loops, the limit of 40 links); the file saved is the one the path names when
// the save opens it, and a file replaced or removed meanwhile is looked up
// again. How the bytes reach the file is chosen once, when the save opens:
// - Replace: a regular or a new file is written to an unnamed (or else
//   hidden) temporary file in its folder, synced, given the old file's owner,
//   group, extended attributes and access ACL exactly (no entry it lacked),
//   and its mode, set-user-ID and set-group-ID bits included, after the last
//   write; then renamed over it. A new file gets what a new file in that
//   folder gets. A symbolic link stays a link: the file it leads to is
//   replaced. Until the rename the old file is as it was, and a failed or
//   abandoned save leaves no temporary file.
// - CopyIn: a file that cannot be replaced (another user's file the user may
//   write, one in a sticky folder that the rename may not replace, a mount
//   point) keeps what it is. The temporary file is written and synced as
//   above; the new size is reserved in the old file; the temporary file is
//   given a visible name beside the file (the target's name and ".new"); then
//   its bytes are written over the old ones, the file is cut to size and
//   synced, and the visible copy is removed. A failure up to the reservation
//   leaves the old file as it was and no copy. A failure after the old file
//   began to change, or a signal that ends the program then, keeps the
//   complete new file under that visible name (KeptSaveError says where).
// - Overwrite: a file the user may write in a folder that takes no new file.
//   The bytes are held until Commit, the new size is reserved, and then they
//   are written over the old ones with the signals that can be caught held
//   back, cut to size and synced. A failure up to the reservation leaves the
//   old file as it was; a write or sync failure after it (or kill -9) leaves
//   the file torn, as there is nowhere to keep a copy.
// - Stream: a FIFO, a device or a file a process has open (/dev/stdout) is
//   written directly, never replaced.
// In place (CopyIn, Overwrite) as after a rename, the save succeeds only with
// its bytes at the path.
class FileSave {
public:
    // Opens the save without blocking (a FIFO with no reader fails at once).
    // Throws FileStreamError "Cannot create file " + shownName.
    FileSave(const std::string& path, const std::string& shownName);
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;
    // Without Commit: the old file as it was, no temporary file left.
    ~FileSave();

    // Appends bytes. Throws FileStreamError "Stream write error"; the save
    // can then only be abandoned.
    void Write(std::string_view bytes);
    // Syncs the bytes to the disk and puts them in place; the folder is
    // synced as well as it can be. Throws FileStreamError "Stream write
    // error" (then the old file is as it was), or KeptSaveError when the old
    // file had begun to change.
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Saves bytes as the whole new content of the file at path.
// Throws what FileSave throws.
void SaveFile(const std::string& path, std::string_view bytes, const std::string& shownName);

// Removes the hidden temporary file of a save under way, if it has a name;
// a complete new file kept under a visible name stays. Safe in a signal
// handler of a program that is being ended.
void RemoveUnfinishedSave() noexcept;

// While a save writes over a file that it keeps a complete copy of, the
// line that says where that copy is ("The new file is kept as PATH");
// otherwise null. Safe in a signal handler.
const char* UnfinishedSaveNote() noexcept;

// Makes a file-size limit an ordinary write error ("Stream write error")
// instead of a signal that ends the program.
void TreatFileSizeLimitAsWriteError();

}  // namespace tampel
