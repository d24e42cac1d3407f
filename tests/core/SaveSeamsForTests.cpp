// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The save's moments for the core tests, in place of the program's own.
#include "SaveSeamsForTests.h"

#include <unistd.h>

#include "SaveSeams.h"

namespace tampel {

std::function<int(int)> test::syncFile = ::fsync;
std::function<void()> test::afterSaveOpened = [] {};
std::function<void(off_t)> test::beforeWritingOver = [](off_t) {};

int seams::SyncFile(int fd) {
    return test::syncFile(fd);
}

void seams::AfterSaveOpened() {
    test::afterSaveOpened();
}

void seams::BeforeWritingOver(off_t offset) {
    test::beforeWritingOver(offset);
}

}  // namespace tampel
