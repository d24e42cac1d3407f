// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The save routine on Windows: files replaced whole or not at all, and the
// files Windows keeps from being written refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "Failure.h"
#include "FileSave.h"
#include "TestFiles.h"

namespace tampel {
namespace {

using test::Listing;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

// Saves real files in a temporary directory through FileSave and SaveFile, then reads back both
// the contents and the directory listing, so a leftover temporary file fails a test just as wrong
// bytes do. SaveError turns one SaveFile call into a string: empty on success, the message of a
// FileStreamError on refusal, while an exception of another type escapes to the test framework.
std::string SaveError(const std::filesystem::path& path, std::string_view bytes) {
    try {
        SaveFile(path.string(), bytes, "the file");
    } catch (const FileStreamError& failure) {
        return failure.what();
    }
    return "";
}

TEST(FileSaveOnWindows, ReplacesTheFileWholeOnCommitOnly) {
    TemporaryDirectory dir;
    WriteBytes(dir / "list.dat", "old\r\n");
    {
        FileSave save((dir / "list.dat").string(), "list.dat");
        save.Write("new\r\n");
        // Written bytes must not show under the real name until Commit, so the old content is
        // still read here.
        EXPECT_EQ(ReadBytes(dir / "list.dat"), "old\r\n");
        save.Commit();
    }
    EXPECT_EQ(ReadBytes(dir / "list.dat"), "new\r\n");
    EXPECT_EQ(Listing(dir.Path()), "list.dat");

    {
        // This one goes out of scope without Commit, so its bytes must vanish and the listing must
        // show no second file.
        FileSave abandoned((dir / "list.dat").string(), "list.dat");
        abandoned.Write("lost\r\n");
    }
    EXPECT_EQ(ReadBytes(dir / "list.dat"), "new\r\n");
    EXPECT_EQ(Listing(dir.Path()), "list.dat");

    EXPECT_EQ(SaveError(dir / "report.tmv", "report\r\n"), "");
    EXPECT_EQ(ReadBytes(dir / "report.tmv"), "report\r\n");
    EXPECT_EQ(Listing(dir.Path()), "list.dat report.tmv");
}

TEST(FileSaveOnWindows, RefusesWhatCannotBeWritten) {
    TemporaryDirectory dir;
    WriteBytes(dir / "read-only.dat", "kept");
    ASSERT_TRUE(SetFileAttributesW((dir / "read-only.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    WriteBytes(dir / "held.dat", "kept");
    // A share mode of 0 makes Windows deny other opens while this handle lives. It has to be
    // closed before ReadBytes can open held.dat below.
    HANDLE held = CreateFileW((dir / "held.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::filesystem::create_directory(dir / "folder");

    for (const char* name : {"read-only.dat", "held.dat", "folder", "missing\\list.dat"})
        EXPECT_EQ(SaveError(dir / name, "new"), "Cannot create file the file") << name;
    CloseHandle(held);
    // Windows does not delete a file while it is marked read-only, so the mark has to go before
    // the directory is cleaned up.
    SetFileAttributesW((dir / "read-only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(dir / "read-only.dat"), "kept");
    EXPECT_EQ(ReadBytes(dir / "held.dat"), "kept");
    EXPECT_EQ(Listing(dir.Path()), "folder held.dat read-only.dat");
}

TEST(FileSaveOnWindows, WritesADeviceDirectly) {
    // NUL is a device that discards what it is given, not a file that could be replaced by a new
    // one.
    EXPECT_EQ(SaveError("NUL", "report\r\n"), "");
}

}  // namespace
}  // namespace tampel
