// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// What a signal handler may look at during a save (RemoveUnfinishedSave,
// UnfinishedSaveNote): the hidden temporary file to remove and the complete
// new file kept. Each is noted with its full path, however long, before it
// exists, and forgotten once it is gone; the text is made here, outside any
// signal handler, and only published to one.
namespace tampel::linux_save {

// The hidden temporary file name in the folder fd, at fullPath.
void NoteHiddenFile(int folder, const std::string& name, const std::string& fullPath);
void ForgetHiddenFile() noexcept;

// The complete new file kept at fullPath.
void NoteKeptFile(const std::string& fullPath);
void ForgetKeptFile() noexcept;

}  // namespace tampel::linux_save
