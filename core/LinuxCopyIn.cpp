// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxCopyIn.h"

#include <unistd.h>

#include <cerrno>

#include "Failure.h"
#include "LinuxSaveNotes.h"
#include "LinuxSavePath.h"
#include "SaveSeams.h"

namespace tampel::linux_save {
namespace {

constexpr std::size_t kPiece = 1 << 16;

}  // namespace

CopyIn::CopyIn(OpenedPath& opened)
    : target_(std::move(opened.target), opened.path),
      folder_(std::move(opened.folder)),
      folderPath_(FullFolderPath(folder_.Get(), opened.folderAsGiven)),
      name_(opened.name),
      temporary_(folder_.Get(), folderPath_, 0600, true) {}

void CopyIn::Write(std::string_view bytes) {
    if (!temporary_.Write(bytes))
        throw StreamWriteError();
    size_ += static_cast<off_t>(bytes.size());
}

void CopyIn::Commit() {
    if (seams::SyncFile(temporary_.Fd()) != 0 || !target_.Lock() || !target_.MakeRoom(size_, false))
        throw StreamWriteError();
    const std::string kept = KeepVisible();
    WriteOverFromCopy(kept);
    const SignalsHeld held;
    const bool removed = unlinkat(folder_.Get(), NameOf(kept).c_str(), 0) == 0;
    ForgetKeptFile();
    if (!removed)
        throw KeptSaveError(kept);
    fsync(folder_.Get());
}

// The visible name: the target's and ".new", then ".new2" and on to
// ".new100"; a short name of its own when the target's is as long as names
// may be. Returns the kept file's full path; the hidden name, if any, goes.
std::string CopyIn::KeepVisible() {
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = shortName      ? HiddenName().substr(1) + ".new"
                                      : attempt == 0 ? name_ + ".new"
                                                     : name_ + ".new" + std::to_string(attempt + 1);
        const std::string kept = (folderPath_ == "/" ? "" : folderPath_) + "/" + candidate;
        const SignalsHeld held;
        if (temporary_.LinkAs(candidate)) {
            NoteKeptFile(kept);
            if (!temporary_.Discard())
                throw KeptSaveError(kept);
            // The copy outlasts a power cut during the writing over.
            fsync(folder_.Get());
            return kept;
        }
        if (errno == ENAMETOOLONG && !shortName)
            shortName = true;
        else if (errno != EEXIST)
            break;
    }
    throw StreamWriteError();
}

void CopyIn::WriteOverFromCopy(const std::string& kept) {
    std::string piece(kPiece, '\0');
    for (off_t at = 0; at < size_;) {
        const ssize_t got = pread(temporary_.Fd(), piece.data(), piece.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !target_.WriteOver(std::string_view(piece.data(), got), at)) {
            ForgetKeptFile();
            throw KeptSaveError(kept);
        }
        at += got;
    }
    if (!target_.Finish(size_)) {
        ForgetKeptFile();
        throw KeptSaveError(kept);
    }
}

void CopyIn::Abandon() {
    if (!temporary_.Discard())
        throw UnfinishedFileLeftError(temporary_.HiddenPath());
}

}  // namespace tampel::linux_save
