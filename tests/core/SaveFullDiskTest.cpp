// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// A save that runs out of room: a file-size limit, and a full small file
// system of each kind the machine can make (tmpfs, ext2 without fallocate,
// ext4, copy-on-write btrfs, xfs, and FAT and exFAT through FUSE), for each
// way of writing, with the new bytes longer than the old ones or as long.
// Whatever stops the save, it keeps its promise: no torn file without a
// complete copy, no disk space left reserved. And on the FAT-like file
// systems, whose files take no mode of their own, a save over a file works
// as a shell's > does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Faults.h"
#include "SaveOutcome.h"
#include "SaveScenes.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;
using test::FileSystemKind;

class SaveUnderALimit : public testing::TestWithParam<test::SaveScene> {};

// The new bytes (2 MiB) do not fit under the limit (1 MiB), the old ones
// (64 KiB) do.
TEST_P(SaveUnderALimit, AFileSizeLimitKeepsThePromise) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    test::TemporaryDirectory folder;
    const fs::path report = folder / "report";
    const auto held = scene.arrange(folder.Path(), std::string(1 << 16, 'o'), 0644);
    const std::string bytes(2 << 20, 'n');
    const test::Before before = test::Look(report);
    const test::SaveOutcome outcome = test::SaveInChildProcess(report.string(), bytes, [&] {
        scene.saver(report);
        test::SetLimit(RLIMIT_FSIZE, 1 << 20);
    });
    test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
    EXPECT_NE(outcome.failure, "") << "saved beyond the limit";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SaveUnderALimit, testing::ValuesIn(test::AllSaveScenes()),
                         [](const testing::TestParamInfo<test::SaveScene>& info) {
                             return info.param.name;
                         });

bool FatLike(FileSystemKind kind) {
    return kind == FileSystemKind::Vfat || kind == FileSystemKind::Exfat;
}

// The scenes a file system can lay out: on the FAT-like ones every file is
// the mount's (root's), and fusefat lets root alone in.
std::vector<test::SaveScene> ScenesOn(FileSystemKind kind) {
    if (!FatLike(kind))
        return test::AllSaveScenes();
    std::vector<test::SaveScene> scenes{{"RenameByRoot",
                                         [](const fs::path& folder, std::string_view old, mode_t) {
                                             test::WriteBytes(folder / "report", old);
                                             return std::shared_ptr<void>();
                                         },
                                         [](const fs::path&) {}}};
    if (kind == FileSystemKind::Exfat)
        scenes.push_back({"RenameByAnotherUser", scenes[0].arrange,
                          [](const fs::path&) { test::BecomeNobody(); }, false});
    return scenes;
}

// Fills the file system at path up to its last block but for half a MiB:
// room for more than a piece of the new bytes, not for them all.
void Fill(const fs::path& disk) {
    test::WriteBytes(disk / "room", std::string(1 << 19, 'r'));
    const int filler = open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(filler, 0);
    const std::string block(1 << 16, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (write(filler, block.data(), size) == static_cast<ssize_t>(size))
            ;
    }
    close(filler);
    fs::remove(disk / "room");
    sync();
}

class FullDisk : public testing::TestWithParam<FileSystemKind> {};

TEST_P(FullDisk, KeepsThePromiseOfEveryWayOfWriting) {
    if (!test::RunsAsRoot())
        return;
    const FileSystemKind kind = GetParam();
    if (const std::string why = test::WhyNoFileSystem(kind); !why.empty())
        GTEST_SKIP() << why;
    const test::SmallDisk disk("16m", kind);
    const fs::path folder = disk.Path() / "d";
    for (const test::SaveScene& scene : ScenesOn(kind)) {
        for (const std::size_t size : {7u << 20, 6u << 20}) {
            SCOPED_TRACE(scene.name + ", " + std::to_string(size) + " new bytes");
            fs::remove_all(folder);
            fs::remove(disk.Path() / "filler");
            fs::create_directory(folder);
            const fs::path report = folder / "report";
            const auto held = scene.arrange(folder, std::string(6 << 20, 'o'), 0644);
            Fill(disk.Path());
            const std::string bytes(size, 'n');
            const test::Before before = test::Look(report);
            const test::SaveOutcome outcome =
                test::SaveInChildProcess(report.string(), bytes, [&] { scene.saver(report); });
            test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
            // Room first: a full btrfs cannot even take a folder's flag away.
            fs::remove(disk.Path() / "filler");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FullDisk,
                         testing::Values(FileSystemKind::Tmpfs, FileSystemKind::Ext2,
                                         FileSystemKind::Ext4, FileSystemKind::Btrfs,
                                         FileSystemKind::Xfs, FileSystemKind::Vfat,
                                         FileSystemKind::Exfat),
                         [](const testing::TestParamInfo<FileSystemKind>& info) {
                             return std::string(test::NameOf(info.param));
                         });

class FatLikeDisk : public testing::TestWithParam<FileSystemKind> {};

// A save over a file there succeeds, though the file system takes no mode
// for the new file (fusefat has no chmod at all, exFAT lets only the
// mount's owner change one), as the old file's access is the same.
TEST_P(FatLikeDisk, ASaveOverAFileSucceeds) {
    if (!test::RunsAsRoot())
        return;
    const FileSystemKind kind = GetParam();
    if (const std::string why = test::WhyNoFileSystem(kind); !why.empty())
        GTEST_SKIP() << why;
    const test::SmallDisk disk("16m", kind);
    for (const test::SaveScene& scene : ScenesOn(kind)) {
        SCOPED_TRACE(scene.name);
        const fs::path folder = disk.Path() / scene.name;
        fs::create_directory(folder);
        const fs::path report = folder / "report";
        const auto held = scene.arrange(folder, "old report", 0644);
        const std::string bytes = "RX->1000     TX->1490\r\n";
        const test::Before before = test::Look(report);
        const test::SaveOutcome outcome =
            test::SaveInChildProcess(report.string(), bytes, [&] { scene.saver(report); });
        EXPECT_EQ(outcome.failure, "");
        test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FatLikeDisk,
                         testing::Values(FileSystemKind::Vfat, FileSystemKind::Exfat),
                         [](const testing::TestParamInfo<FileSystemKind>& info) {
                             return std::string(test::NameOf(info.param));
                         });

}  // namespace
}  // namespace tampel
