// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

// The moments of a save at which the tests step in. The program links
// SaveSeams.cpp, whose functions do no more than their names say; a test
// program links definitions of its own in its place (a link seam), so that
// the program has no writable hook.
namespace tampel::seams {

// Syncs an open file's bytes to its disk, as fsync(2) does.
int SyncFile(int fd);

// Called when a save has opened the path and before it checks what the path
// names.
void AfterSaveOpened();

// Called before each piece of new bytes is written over the old ones of a
// file saved in place, with that piece's offset.
void BeforeWritingOver(off_t offset);

}  // namespace tampel::seams
