// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// What a file has beyond its bytes, after a save of each way of writing: the
// mode with its set-user-ID and set-group-ID bits, owner and group, an ACL
// entry, a user.* attribute (also on a write-only file, whose attributes its
// owner may not read) and, for root, file capabilities.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Faults.h"
#include "SaveOutcome.h"
#include "SaveScenes.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;

class SaveAttributes : public testing::TestWithParam<test::SaveScene> {};

void RunCommand(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_P(SaveAttributes, StayWhereverTheSaverMaySetThem) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    const std::string bytes(100000, 'n');
    for (const mode_t mode : {0644, 0200, 04755, 02755, 06775}) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode);
        test::TemporaryDirectory folder;
        const fs::path report = folder / "report";
        const auto held = scene.arrange(folder.Path(), std::string(5000, 'o'), mode);
        RunCommand("setfacl -m u:64001:r " + test::ShellQuoted(report));
        ASSERT_EQ(chmod(report.c_str(), mode | (scene.byOwnerOrRoot ? 0 : 0666)), 0);
        ASSERT_EQ(setxattr(report.c_str(), "user.origin", "bench 3", 7, 0), 0) << strerror(errno);
        if (scene.byRoot)
            RunCommand("PATH=$PATH:/usr/sbin:/sbin setcap cap_net_raw+ep " +
                       test::ShellQuoted(report));
        const test::Before before = test::Look(report);
        const test::SaveOutcome outcome =
            test::SaveInChildProcess(report.string(), bytes, [&] { scene.saver(report); });
        // Another user's write clears the set-ID bits, as the kernel does for
        // any writer but the owner.
        test::ExpectThePromiseKept(outcome, before, bytes,
                                   scene.byOwnerOrRoot || (mode & 06000) == 0);
        EXPECT_EQ(outcome.failure, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SaveAttributes, testing::ValuesIn(test::AllSaveScenes()),
                         [](const testing::TestParamInfo<test::SaveScene>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tampel
