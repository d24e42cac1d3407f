// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The Linux save's parts checked alone: the choice from what the kernel said,
// the magic links it streams into, and what the kept copy's error carries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Failure.h"
#include "Faults.h"
#include "FileSave.h"
#include "LinuxMagicLink.h"
#include "LinuxSaveChoice.h"
#include "LinuxSavePath.h"
#include "SaveSeamsForTests.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;
using linux_save::ChooseSave;
using linux_save::PathFacts;
using linux_save::SaveChoice;

// An existing regular file in a folder that takes new files, which the
// rename may replace with a file of the same owner.
PathFacts Replaceable() {
    PathFacts facts;
    facts.exists = true;
    facts.regular = true;
    facts.folderTakesNewFile = true;
    facts.mayGiveOwner = true;
    return facts;
}

struct ChoiceCase {
    const char* name;
    void (*change)(PathFacts&);
    SaveChoice expected;
};

const ChoiceCase kChoices[] = {
    {"replaceable", [](PathFacts&) {}, SaveChoice::RenameOver},
    {"free name", [](PathFacts& f) { f = PathFacts{.folderTakesNewFile = true}; },
     SaveChoice::NewFile},
    {"free name, folder takes none", [](PathFacts& f) { f = PathFacts{}; }, SaveChoice::Refuse},
    {"free name, append-only folder",
     [](PathFacts& f) { f = PathFacts{.folderTakesNewFile = true, .folderAppendOnly = true}; },
     SaveChoice::NewFile},
    {"FIFO or device", [](PathFacts& f) { f.regular = false; }, SaveChoice::Stream},
    {"magic link to a regular file", [](PathFacts& f) { f.magicLink = true; }, SaveChoice::Stream},
    {"folder takes no new file", [](PathFacts& f) { f.folderTakesNewFile = false; },
     SaveChoice::WriteOver},
    {"append-only folder", [](PathFacts& f) { f.folderAppendOnly = true; }, SaveChoice::WriteOver},
    {"append-only folder, another user's file",
     [](PathFacts& f) {
         f.folderAppendOnly = true;
         f.mayGiveOwner = false;
     },
     SaveChoice::WriteOver},
    {"mount point", [](PathFacts& f) { f.mountRoot = true; }, SaveChoice::CopyIn},
    {"sticky folder refuses the rename", [](PathFacts& f) { f.stickyRefusesRename = true; },
     SaveChoice::CopyIn},
    {"another user's file", [](PathFacts& f) { f.mayGiveOwner = false; }, SaveChoice::CopyIn},
    {"user attributes it may not read", [](PathFacts& f) { f.unreadableAttributes = true; },
     SaveChoice::CopyIn},
};

TEST(SaveChoice, FollowsWhatTheKernelSaid) {
    for (const ChoiceCase& c : kChoices) {
        PathFacts facts = Replaceable();
        c.change(facts);
        EXPECT_EQ(ChooseSave(facts), c.expected) << c.name;
    }
}

// Only a magic link as the path's last part, through any ordinary links, is
// a file a process has open; one earlier in the path is a folder like any
// other.
TEST(SavePath, AMagicLinkCountsOnlyAsThePathsLastPart) {
    test::TemporaryDirectory folder;
    test::WriteBytes(folder / "r.tmv", "old");
    fs::create_symlink("/dev/stdout", folder / "to-stdout");
    fs::create_symlink("/proc/self/cwd/r.tmv", folder / "through-cwd");
    const int held = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    const std::string heldFolder = "/proc/self/fd/" + std::to_string(held);
    const struct {
        std::string path;
        bool magic;
    } cases[] = {
        {"/dev/stdout", true},
        {"/proc/self/fd/1", true},
        {"/dev/fd/1", true},
        {(folder / "to-stdout").string(), true},
        {heldFolder, true},
        {heldFolder + "/r.tmv", false},
        {"/proc/self/cwd/r.tmv", false},
        {"/proc/self/root" + (folder / "r.tmv").string(), false},
        {(folder / "through-cwd").string(), false},
        {(folder / "r.tmv").string(), false},
        {(folder / "missing").string(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linux_save::LastPartIsMagicLink(c.path), c.magic) << c.path;
    close(held);
}

// The save through links that lead to no file finds where the file is to
// be from their text, with the kernel's leave to follow them, and makes
// nothing there until its end.
TEST(SavePath, ALinkToNoFileIsFollowedWithoutMakingTheFile) {
    test::TemporaryDirectory folder;
    fs::create_directories(folder / "a/b");
    fs::create_symlink("a/link2", folder / "link1");
    fs::create_symlink("b/r.tmv", folder / "a/link2");
    const auto opened = linux_save::OpenForSave((folder / "link1").string());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->Exists());
    EXPECT_EQ(opened->name, "r.tmv");
    EXPECT_EQ(fs::canonical(opened->folderAsGiven), fs::canonical(folder / "a/b"));
    struct stat there;
    struct stat expected;
    ASSERT_EQ(fstat(opened->folder.Get(), &there), 0);
    ASSERT_EQ(stat((folder / "a/b").c_str(), &expected), 0);
    EXPECT_EQ(there.st_ino, expected.st_ino);
    EXPECT_EQ(test::Listing(folder / "a/b"), "");
}

// A failure after the old file began to change carries the copy's full path
// as data; the message itself is the failure's alone.
TEST(KeptSaveError, CarriesTheCopysPathInFull) {
    if (!test::RunsAsRoot())
        return;
    // Root's file in nobody's folder: written over in place, and the folder
    // is nobody's to change.
    test::TemporaryDirectory folder;
    ASSERT_EQ(chown(folder.Path().c_str(), test::kNobody, test::kNobody), 0);
    test::WriteBytes(folder / "report", "old");
    chmod((folder / "report").c_str(), 0666);
    const std::string bytes(1 << 18, 'n');
    const std::string failure = test::InChild([&] {
        test::BecomeNobody();
        test::beforeWritingOver = [&](off_t at) {
            if (at == 1 << 16)
                fs::rename(folder / "report", folder / "moved");
        };
        try {
            SaveFile((folder / "report").string(), bytes, "NAME");
        } catch (const KeptSaveError& error) {
            return std::string(error.what()) + "|" + error.KeptPath();
        }
        return std::string("no KeptSaveError");
    });
    EXPECT_EQ(failure, "Stream write error|" + (folder / "report.new").string());
    EXPECT_TRUE(test::ReadBytes(folder / "report.new") == bytes);
}

}  // namespace
}  // namespace tampel
