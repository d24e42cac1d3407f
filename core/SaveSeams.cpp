// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The program's own moments of a save: nothing happens at them. Only the seams
// stand in this file, so that a test program's own definitions take their
// place at link time.
#include "SaveSeams.h"

#include <unistd.h>

namespace tampel::seams {

int SyncFile(int fd) {
    return fsync(fd);
}

void AfterSaveOpened() {}

void BeforeWritingOver(off_t) {}

}  // namespace tampel::seams
