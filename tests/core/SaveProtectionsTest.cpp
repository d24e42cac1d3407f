// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// A save against what others can do to its folder and what the kernel
// protects: files and FIFOs planted in sticky folders, paths through /proc's
// magic links, names planted where a save keeps its copy, a folder that
// takes new names but gives none back (chattr +a), a name that looks like
// the kernel's mark of a removed file, and too few free descriptors at any
// step. Each outcome is held to the save's promise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Faults.h"
#include "SaveOutcome.h"
#include "SaveScenes.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = "OLD CONTENT\r\n";
const std::string kNew = "RX->1000     TX->1490\r\n";
constexpr uid_t kAnotherUser = 64001;

// A file or FIFO of nobody's in a sticky folder of root's, which the saver
// (root, or another user) did not make.
struct Planted {
    std::string name;
    mode_t folderMode;
    bool fifo;
    uid_t saver;
};

void PrintTo(const Planted& c, std::ostream* out) {
    *out << c.name;
}

class PlantedInAStickyFolder : public testing::TestWithParam<Planted> {};

// With fs.protected_regular and fs.protected_fifos at 2, the kernel refuses
// to open such a file for a shell's >; the save is refused as well, and
// nothing reaches the file or the FIFO's reader.
TEST_P(PlantedInAStickyFolder, IsNotWrittenWhereTheKernelProtectsIt) {
    if (!test::RunsAsRoot())
        return;
    const Planted& c = GetParam();
    const test::KernelSettings protections(
        {{"fs/protected_fifos", "2"}, {"fs/protected_regular", "2"}});
    test::TemporaryDirectory folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
    const fs::path report = folder / "report.tmv";
    int reader = -1;
    if (c.fifo) {
        ASSERT_EQ(mkfifo(report.c_str(), 0666), 0);
        reader = open(report.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
    } else {
        test::WriteBytes(report, kOld);
    }
    ASSERT_EQ(chown(report.c_str(), test::kNobody, test::kNobody), 0);
    ASSERT_EQ(chmod(report.c_str(), 0666), 0);
    const test::Before before = test::Look(report);
    const test::SaveOutcome outcome = test::SaveInChildProcess(report.string(), kNew, [&] {
        if (c.saver != 0)
            test::BecomeUser(c.saver);
    });
    EXPECT_EQ(outcome.failure, "Cannot create file NAME");
    test::ExpectThePromiseKept(outcome, before, kNew);
    if (reader >= 0) {
        char got[512];
        // Nothing to read: EAGAIN, or 0 where no writer is left.
        EXPECT_LE(read(reader, got, sizeof got), 0) << "the FIFO's reader got bytes";
        close(reader);
    }
}

const Planted kPlanted[] = {
    {"FileInAWorldWritableFolderSavedByRoot", 01777, false, 0},
    {"FileInAWorldWritableFolderSavedByAnotherUser", 01777, false, kAnotherUser},
    {"FileInAGroupWritableFolderSavedByRoot", 01770, false, 0},
    {"FifoInAWorldWritableFolderSavedByRoot", 01777, true, 0},
    {"FifoInAWorldWritableFolderSavedByAnotherUser", 01777, true, kAnotherUser},
    {"FifoInAGroupWritableFolderSavedByRoot", 01770, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedInAStickyFolder, testing::ValuesIn(kPlanted),
                         [](const testing::TestParamInfo<Planted>& info) {
                             return info.param.name;
                         });

// A path through a magic link that is not the path's last part (a process's
// folder, its root, an open folder) is saved as any other path, or refused:
// never appended to.
TEST(FileSave, APathThroughAMagicLinkIsSavedAsAnyPathOrRefused) {
    test::TemporaryDirectory folder;
    const fs::path report = folder / "out.tmv";
    constexpr int kFolderDescriptor = 100;
    const struct {
        std::string path;
        std::function<void()> arrange;
    } cases[] = {
        {"/proc/self/cwd/out.tmv",
         [&] {
             if (chdir(folder.Path().c_str()) != 0)
                 throw std::runtime_error("no folder");
         }},
        {"/proc/self/root" + report.string(), [] {}},
        {"/dev/fd/" + std::to_string(kFolderDescriptor) + "/out.tmv",
         [&] {
             const int open = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
             if (open < 0 || dup2(open, kFolderDescriptor) != kFolderDescriptor)
                 throw std::runtime_error("no folder");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        test::WriteBytes(report, kOld);
        const test::Before before = test::Look(report);
        const test::SaveOutcome outcome = test::SaveInChildProcess(c.path, kNew, c.arrange);
        test::ExpectThePromiseKept(outcome, before, kNew);
        if (!outcome.failure.empty()) {
            EXPECT_EQ(outcome.failure, "Cannot create file NAME");
        }
    }
}

// A name that ends as the kernel marks a removed file's path is a name like
// any other.
TEST(FileSave, ANameThatEndsInDeletedSaves) {
    test::TemporaryDirectory folder;
    const fs::path notes = folder / "notes (deleted)";
    test::WriteBytes(notes, kOld);
    const test::Before before = test::Look(notes);
    const test::SaveOutcome outcome = test::SaveInChildProcess(notes.string(), kNew);
    EXPECT_EQ(outcome.failure, "");
    test::ExpectThePromiseKept(outcome, before, kNew);
}

class SaveStrategy : public testing::TestWithParam<test::SaveScene> {};

// However few descriptors are free, at whatever step that stops the save,
// what it says is true: a failure leaves the file as it was (or says where
// the complete copy is).
TEST_P(SaveStrategy, TooFewFreeDescriptorsAtAnyStepKeepThePromise) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    const std::string bytes(200000, 'n');
    bool saved = false;
    for (rlim_t free = 0; free <= 8; ++free) {
        SCOPED_TRACE(testing::Message() << free << " free descriptors");
        test::TemporaryDirectory folder;
        const fs::path report = folder / "report";
        const auto held = scene.arrange(folder.Path(), std::string(5000, 'o'), 0644);
        const test::Before before = test::Look(report);
        const test::SaveOutcome outcome = test::SaveInChildProcess(report.string(), bytes, [&] {
            scene.saver(report);
            test::SetLimit(RLIMIT_NOFILE, static_cast<rlim_t>(test::LowestFreeDescriptor()) + free);
        });
        test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
        saved = saved || outcome.failure.empty();
    }
    EXPECT_TRUE(saved) << "no save succeeded even with 8 free descriptors";
}

// Names planted where a save in place keeps its copy (report.new, then
// report.new2 to report.new100), as any user of a sticky folder can: the
// save saves, or fails with the old file as it was and its disk space
// given back.
TEST_P(SaveStrategy, PlantedNamesForTheKeptCopyKeepThePromise) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    test::TemporaryDirectory folder;
    const fs::path report = folder / "report";
    for (int k = 1; k <= 100; ++k) {
        const fs::path planted = folder / ("report.new" + (k == 1 ? "" : std::to_string(k)));
        test::WriteBytes(planted, "planted");
        ASSERT_EQ(chown(planted.c_str(), kAnotherUser, kAnotherUser), 0);
    }
    const auto held = scene.arrange(folder.Path(), std::string(4000, 'o'), 0644);
    const std::string bytes(1 << 20, 'n');
    const test::Before before = test::Look(report);
    const test::SaveOutcome outcome =
        test::SaveInChildProcess(report.string(), bytes, [&] { scene.saver(report); });
    test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SaveStrategy, testing::ValuesIn(test::AllSaveScenes()),
                         [](const testing::TestParamInfo<test::SaveScene>& info) {
                             return info.param.name;
                         });

class AppendOnlyFolder : public testing::TestWithParam<test::SaveScene> {};

// A folder that takes new names but lets none be removed or renamed over
// (chattr +a): whatever the save does, it leaves no name it made there
// unsaid.
TEST_P(AppendOnlyFolder, KeepsThePromise) {
    if (!test::RunsAsRoot())
        return;
    const test::SaveScene& scene = GetParam();
    test::TemporaryDirectory folder;
    const fs::path report = folder / "report";
    const auto held = scene.arrange(folder.Path(), std::string(4000, 'o'), 0644);
    const test::AttributeFlag appendOnly(folder.Path(), 'a');
    const std::string bytes(100000, 'n');
    const test::Before before = test::Look(report);
    const test::SaveOutcome outcome =
        test::SaveInChildProcess(report.string(), bytes, [&] { scene.saver(report); });
    test::ExpectThePromiseKept(outcome, before, bytes, scene.byOwnerOrRoot);
}

// Every scene but the one whose folder is immutable, and so takes no new
// name at all.
std::vector<test::SaveScene> ScenesWithAFolderThatTakesNames() {
    std::vector<test::SaveScene> scenes;
    for (const test::SaveScene& scene : test::AllSaveScenes()) {
        if (scene.name != "OverwriteByRoot")
            scenes.push_back(scene);
    }
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Scenes, AppendOnlyFolder,
                         testing::ValuesIn(ScenesWithAFolderThatTakesNames()),
                         [](const testing::TestParamInfo<test::SaveScene>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tampel
