// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

// What a save promises, checked the same way by every test of it: a success
// leaves the new bytes at the path, the file's attributes as they were and
// nothing else new in its folder; a failure leaves the file as it was in
// every respect (bytes, mode, owner, group, extended attributes, the disk
// space it takes) and nothing new in its folder, except that a KeptSaveError
// also leaves the complete new bytes where it says, and no more.
namespace tampel::test {

// A file as a save may change it.
struct FileState {
    bool exists = false;
    std::string bytes;  // a regular file's
    mode_t mode = 0;    // its type and permission bits, set-ID bits among them
    uid_t owner = 0;
    gid_t group = 0;
    // Every extended attribute by name: the access ACL, file capabilities
    // and user.* ones among them.
    std::map<std::string, std::string> attributes;
    blkcnt_t blocks = 0;  // the disk space it takes, in 512-byte blocks
};

// The file at path (not followed if a link), read as the caller may.
FileState StateOf(const std::filesystem::path& path);

// What one save said: nothing when it succeeded, else the failure's message
// and, for a KeptSaveError, the path it names.
struct SaveOutcome {
    std::string failure;
    std::string kept;
};

// Saves bytes to path (as given, relative ones too) in a child process that
// first runs fault (becomes another user, takes on a limit, sets a seam).
SaveOutcome SaveInChildProcess(
    const std::string& path, std::string_view bytes, const std::function<void()>& fault = [] {});

// A save in a child process of its own that runs while the caller goes on.
class StartedSave {
public:
    StartedSave(
        const std::string& path, std::string_view bytes,
        const std::function<void()>& fault = [] {});
    StartedSave(const StartedSave&) = delete;
    StartedSave& operator=(const StartedSave&) = delete;
    ~StartedSave();

    // Waits for the save's end (a child that takes more than
    // kHangGuardSeconds is ended).
    SaveOutcome Finish();

private:
    int pid_ = -1;
    int said_ = -1;
};

// The file a save is about to change and its folder, before the save.
struct Before {
    std::filesystem::path file;
    FileState state;
    std::set<std::string> names;  // in the folder
};

Before Look(const std::filesystem::path& file);

// Checks the promise (above) of a save of bytes to the file that Before
// looked at; attributesKept is false for a save by another user than the
// owner or root, whose write the kernel lets clear set-ID bits and file
// capabilities.
void ExpectThePromiseKept(const SaveOutcome& outcome, const Before& before, std::string_view bytes,
                          bool attributesKept = true);

// Where two byte strings part, for a message that does not print megabytes:
// empty when they are equal.
std::string Difference(std::string_view got, std::string_view expected);

}  // namespace tampel::test
