// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Two users save into one shared file in place at the same time: the first
// is held after its first piece of new bytes went over the old ones, the
// second runs to its end meanwhile, then the first goes on. However the two
// are kept apart, the file ends as the last save that reported success left
// it, never a mix of both that both call a success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Faults.h"
#include "SaveOutcome.h"
#include "SaveScenes.h"
#include "SaveSeamsForTests.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kAnotherUser = 64001;

class TwoSavesAtOnce : public testing::TestWithParam<test::SaveScene> {};

TEST_P(TwoSavesAtOnce, NeverMixTheirBytes) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    test::TemporaryDirectory folder;
    const fs::path report = folder / "report";
    const auto held = scene.arrange(folder.Path(), std::string(1 << 18, 'o'), 0644);
    const std::string first(1 << 20, '1');
    const std::string second(1 << 20, '2');
    int toldHeld[2];
    int letGo[2];
    ASSERT_EQ(pipe(toldHeld), 0);
    ASSERT_EQ(pipe(letGo), 0);
    test::StartedSave firstSave(report.string(), first, [&] {
        close(toldHeld[0]);
        close(letGo[1]);
        scene.saver(report);
        test::beforeWritingOver = [&](off_t at) {
            if (at == 0)
                return;
            [[maybe_unused]] const ssize_t told = write(toldHeld[1], "h", 1);
            char go;
            [[maybe_unused]] const ssize_t gone = read(letGo[0], &go, 1);
            test::beforeWritingOver = [](off_t) {};
        };
    });
    close(toldHeld[1]);
    close(letGo[0]);
    char told = 0;
    ASSERT_EQ(read(toldHeld[0], &told, 1), 1) << "the first save never wrote over the file";
    close(toldHeld[0]);
    const test::SaveOutcome secondOutcome =
        test::SaveInChildProcess(report.string(), second, [] { test::BecomeUser(kAnotherUser); });
    close(letGo[1]);
    const test::SaveOutcome firstOutcome = firstSave.Finish();

    const std::string now = test::ReadBytes(report);
    const std::string& expected = firstOutcome.failure.empty()    ? first
                                  : secondOutcome.failure.empty() ? second
                                                                  : now;
    EXPECT_EQ(test::Difference(now, expected), "")
        << "first said \"" << firstOutcome.failure << "\", second said \"" << secondOutcome.failure
        << "\"";
    for (const test::SaveOutcome* outcome : {&firstOutcome, &secondOutcome}) {
        if (!outcome->failure.empty()) {
            EXPECT_TRUE(outcome->failure.starts_with("Stream write error")) << outcome->failure;
        }
    }
}

// Both savers may write the shared file: another user's 0666 file in a
// sticky folder, copied in; and in a folder that takes no new file, written
// over from memory.
INSTANTIATE_TEST_SUITE_P(Scenes, TwoSavesAtOnce,
                         testing::Values(test::SaveSceneNamed("CopyInToASharedFileInAStickyFolder"),
                                         test::SaveSceneNamed("OverwriteAnotherUsersFile")),
                         [](const testing::TestParamInfo<test::SaveScene>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tampel
