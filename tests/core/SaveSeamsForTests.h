// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <functional>

// What the save's moments do in the core tests (SaveSeamsForTests.cpp links in
// place of the program's own). Each does what the program does until a test
// sets it, in a child process, so that the change stays there.
namespace tampel::test {

// Stands for fsync(2).
extern std::function<int(int fd)> syncFile;
// Runs when a save has opened the path, before it checks what the path names.
extern std::function<void()> afterSaveOpened;
// Runs before each piece of new bytes is written over a file saved in place.
extern std::function<void(off_t offset)> beforeWritingOver;

}  // namespace tampel::test
