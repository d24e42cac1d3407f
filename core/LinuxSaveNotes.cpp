// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxSaveNotes.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "Failure.h"
#include "FileSave.h"

namespace tampel {
namespace linux_save {
namespace {

// Each text is written only while its flag is clear, and read only while it
// is set; the flags are lock-free, so a handler sees one or the other.
std::atomic<int> hiddenFolder{-1};
std::string hiddenName;
std::string hiddenNote;  // the line for a hidden file that could not be removed
std::atomic<bool> hiddenLeft{false};

std::atomic<bool> keptReady{false};
std::string keptNote;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

}  // namespace

void NoteHiddenFile(int folder, const std::string& name, const std::string& fullPath) {
    ForgetHiddenFile();
    hiddenName = name;
    hiddenNote = UnfinishedFileLeftError::UnfinishedFileNote(fullPath);
    hiddenFolder = folder;
}

void ForgetHiddenFile() noexcept {
    hiddenFolder = -1;
    hiddenLeft = false;
}

void NoteKeptFile(const std::string& fullPath) {
    ForgetKeptFile();
    keptNote = KeptSaveError::KeptSaveNote(fullPath);
    keptReady = true;
}

void ForgetKeptFile() noexcept {
    keptReady = false;
}

}  // namespace linux_save

bool RemoveUnfinishedSave() noexcept {
    const int folder = linux_save::hiddenFolder;
    if (folder < 0)
        return true;
    const int saved = errno;
    const bool removed =
        unlinkat(folder, linux_save::hiddenName.c_str(), 0) == 0 || errno == ENOENT;
    errno = saved;
    linux_save::hiddenLeft = !removed;
    return removed;
}

const char* UnfinishedSaveNote() noexcept {
    if (linux_save::keptReady)
        return linux_save::keptNote.c_str();
    if (linux_save::hiddenLeft && linux_save::hiddenFolder >= 0)
        return linux_save::hiddenNote.c_str();
    return nullptr;
}

}  // namespace tampel
