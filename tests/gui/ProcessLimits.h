// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

// POSIX limits on the test process, under which the program's saves fail as
// they do on a full disk or with every descriptor in use.

// Lowers one of the process's limits (RLIMIT_...) while it lives.
class LoweredLimit {
public:
    LoweredLimit(int resource, unsigned long long value);
    ~LoweredLimit();
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;

private:
    int resource_;
    unsigned long long saved_;
};

// While it lives, no file can be opened: the open-file limit is at the
// lowest free descriptor. Failing to create a file works so even for root.
std::unique_ptr<LoweredLimit> NoFileCanBeOpened();
