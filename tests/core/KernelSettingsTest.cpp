// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The tests' own hold on the kernel's settings, which are the whole
// machine's: what it leaves when its holder is killed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "Faults.h"
#include "TestFiles.h"

namespace tampel {
namespace {

// A holder ended by SIGKILL cannot set its setting back: the next holder
// does, to the machine's own value. The setting is one that no other test
// holds (and harmless), so that this test alone changes it.
TEST(KernelSettings, WhatAKilledHolderLeftTheNextOneSetsBack) {
    if (!test::RunsAsRoot())
        return;
    const std::string setting = "kernel/printk_ratelimit_burst";
    const std::string path = "/proc/sys/" + setting;
    const std::string machines = test::ReadBytes(path);
    const std::string held = machines == "7\n" ? "8" : "7";
    const pid_t holder = fork();
    if (holder == 0) {
        const test::KernelSettings settings({{setting, held}});
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(test::ReadBytes(path), held + "\n") << "the holder did not hold it";
    {
        const test::KernelSettings next({{setting, "9"}});
        EXPECT_EQ(test::ReadBytes(path), "9\n");
    }
    EXPECT_EQ(test::ReadBytes(path), machines);
}

}  // namespace
}  // namespace tampel
