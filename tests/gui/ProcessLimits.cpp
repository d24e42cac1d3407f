// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ProcessLimits.h"

#include <sys/resource.h>

#include "Faults.h"

// Changes the soft limit alone and puts the saved value back on destruction. The hard limit stays
// as it was, which is what lets a process without privileges raise the soft limit again.
LoweredLimit::LoweredLimit(int resource, unsigned long long value) : resource_(resource) {
    rlimit limit{};
    getrlimit(resource_, &limit);
    saved_ = limit.rlim_cur;
    limit.rlim_cur = value;
    setrlimit(resource_, &limit);
}

LoweredLimit::~LoweredLimit() {
    rlimit limit{};
    getrlimit(resource_, &limit);
    limit.rlim_cur = saved_;
    setrlimit(resource_, &limit);
}

std::unique_ptr<LoweredLimit> NoFileCanBeOpened() {
    return std::make_unique<LoweredLimit>(RLIMIT_NOFILE, tampel::test::LowestFreeDescriptor());
}
