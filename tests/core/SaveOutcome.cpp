// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "SaveOutcome.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Failure.h"
#include "Faults.h"
#include "FileSave.h"
#include "TestFiles.h"

namespace tampel::test {

namespace fs = std::filesystem;

namespace {

// Lists the names first, then fetches each value. The kernel caps both a name list and a single
// value at 64 KiB, so one buffer of that size is enough and no second call is needed. The l-calls
// read a link itself, not its target. A list that cannot be read gives an empty map.
std::map<std::string, std::string> AttributesOf(const fs::path& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    // Each name ends in a NUL, so the next one starts just past it: for "user.a" and "user.b" the
    // list is 14 bytes long and at goes 0, 7, 14, where the loop ends.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(65536, '\0');
        const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        // An unreadable value still keeps its name in the map, so an attribute that gets lost
        // shows up in a comparison.
        attributes[name] = got < 0 ? "(unreadable)" : value;
    }
    return attributes;
}

std::string Described(const std::map<std::string, std::string>& attributes) {
    std::ostringstream text;
    for (const auto& [name, value] : attributes) {
        text << name << "=";
        // Unsigned, so that a byte of 0x80 or more shifts down to a digit index from 8 to 15 and
        // not to a negative one. The bytes 01 00 print as %01%00.
        for (const unsigned char c : value) {
            static constexpr char kDigits[] = "0123456789abcdef";
            text << (c > 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c))
                                          : std::string{'%', kDigits[c >> 4], kDigits[c & 15]});
        }
        text << " ";
    }
    return text.str();
}

// The names in a folder.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The set is sorted, so equal sets give equal strings whatever order the folder was read in.
std::string Joined(const std::set<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " | ") + name;
    return joined;
}

}  // namespace

// When lstat fails the defaults come back with exists false, so two looks at an absent file
// compare equal.
FileState StateOf(const fs::path& path) {
    FileState state;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return state;
    state.exists = true;
    state.mode = st.st_mode;
    state.owner = st.st_uid;
    state.group = st.st_gid;
    state.blocks = st.st_blocks;
    state.attributes = AttributesOf(path);
    // Only a regular file is read: opening a FIFO for reading can block until a writer comes.
    if (S_ISREG(st.st_mode)) {
        try {
            state.bytes = ReadBytes(path);
        } catch (const std::runtime_error&) {
            state.bytes = "(unreadable)";
        }
    }
    return state;
}

StartedSave::StartedSave(const std::string& path, std::string_view bytes,
                         const std::function<void()>& fault) {
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        alarm(kHangGuardSeconds);  // a save that blocks fails the test instead of hanging it
        // Fixes the mask, so the modes of new files do not depend on the shell that runs the
        // tests.
        umask(022);
        std::string said;
        try {
            // Runs in the child alone, so a changed user, limit or working folder never reaches
            // the test process. An exception from it is reported like a failed save.
            fault();
            TreatFileSizeLimitAsWriteError();
            SaveFile(path, bytes, "NAME");
        } catch (const KeptSaveError& kept) {
            FreeDescriptorsForSanitizers();
            // The NUL parts message from path; neither can contain one, and Finish splits there.
            said = std::string(kept.what()) + '\0' + kept.KeptPath();
        } catch (const std::exception& failure) {
            FreeDescriptorsForSanitizers();
            said = failure.what();
        }
        // A pipe may take only part of the text at once, so the rest is offered again. A
        // successful save writes nothing.
        for (std::string_view rest = said; !rest.empty();) {
            const ssize_t written = write(ends[1], rest.data(), rest.size());
            if (written <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        // Leaves without running the exit handlers or flushing the stdio buffers copied from the
        // test process. The status is 0 even for a failed save, whose message went through the
        // pipe.
        _exit(0);
    }
    // With this copy of the write end open, the read in Finish would never see the end of the
    // pipe.
    close(ends[1]);
    said_ = ends[0];
}

// Only a save that Finish has not collected is killed here; waitpid then reaps it, so no zombie
// stays.
StartedSave::~StartedSave() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (said_ >= 0)
        close(said_);
}

// Reads to the end of the pipe before waiting, since a child with more to say than the pipe holds
// would otherwise block forever. Both members go back to -1 so that the destructor leaves them
// alone; call it once.
SaveOutcome StartedSave::Finish() {
    std::string said;
    char buffer[4096];
    for (ssize_t size; (size = read(said_, buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(size));
    close(said_);
    said_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A save ended by the alarm has said nothing, so its outcome is the signal text, which counts
    // as a failure.
    if (WIFSIGNALED(status))
        said += "(the save ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (WEXITSTATUS(status) != 0)  // such as a sanitizer's report
        said += "(the save exited with " + std::to_string(WEXITSTATUS(status)) + ")";
    const std::size_t end = said.find('\0');
    if (end == std::string::npos)
        return {said, ""};
    return {said.substr(0, end), said.substr(end + 1)};
}

SaveOutcome SaveInChildProcess(const std::string& path, std::string_view bytes,
                               const std::function<void()>& fault) {
    return StartedSave(path, bytes, fault).Finish();
}

Before Look(const fs::path& file) {
    return {file, StateOf(file), NamesIn(file.parent_path())};
}

std::string Difference(std::string_view got, std::string_view expected) {
    if (got == expected)
        return {};
    // Stops at the end of the shorter string: "abcd" against "abXd" gives 4 bytes instead of 4,
    // the first 2 alike.
    const auto parted = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    return std::to_string(got.size()) + " bytes instead of " + std::to_string(expected.size()) +
           ", the first " + std::to_string(parted.first - got.begin()) + " alike";
}

// Checks one of three endings: success, failure with a kept copy, or plain failure. attributesKept
// loosens only the first; a plain failure must leave everything as it was.
void ExpectThePromiseKept(const SaveOutcome& outcome, const Before& before, std::string_view bytes,
                          bool attributesKept) {
    const FileState now = StateOf(before.file);
    const fs::path folder = before.file.parent_path();
    const std::string listing = Joined(NamesIn(folder));
    // The names expected afterwards: those from before plus this one. Inserting a name already
    // there changes nothing, so it serves for new and existing files alike.
    const auto withName = [&](const fs::path& name) {
        std::set<std::string> names = before.names;
        names.insert(name.filename().string());
        return Joined(names);
    };
    if (outcome.failure.empty()) {
        EXPECT_EQ(Difference(now.bytes, bytes), "") << "a success without the new bytes";
        EXPECT_EQ(listing, withName(before.file)) << "a success left names behind";
        if (before.state.exists && attributesKept) {
            EXPECT_EQ(now.mode, before.state.mode)
                << std::oct << now.mode << " instead of " << before.state.mode << std::dec;
            EXPECT_EQ(now.owner, before.state.owner);
            EXPECT_EQ(now.group, before.state.group);
            EXPECT_EQ(Described(now.attributes), Described(before.state.attributes));
        }
        return;
    }
    // NAME is the display name the child passes to SaveFile. Texts about a signal, an exit status
    // or a fault that threw match neither prefix and fail here.
    EXPECT_TRUE(outcome.failure.starts_with("Cannot create file NAME") ||
                outcome.failure.starts_with("Stream write error"))
        << outcome.failure;
    if (!outcome.kept.empty()) {
        // The file may be torn: the complete bytes are where the error says.
        const fs::path kept = outcome.kept;
        EXPECT_EQ(kept.parent_path(), folder) << outcome.kept;
        EXPECT_EQ(Difference(StateOf(kept).bytes, bytes), "") << "no complete kept copy";
        EXPECT_EQ(listing, withName(kept));
        return;
    }
    EXPECT_EQ(now.exists, before.state.exists) << outcome.failure;
    EXPECT_EQ(Difference(now.bytes, before.state.bytes), "")
        << outcome.failure << ", yet the old bytes changed";
    EXPECT_EQ(now.mode, before.state.mode)
        << std::oct << now.mode << " instead of " << before.state.mode << std::dec;
    EXPECT_EQ(now.owner, before.state.owner);
    EXPECT_EQ(now.group, before.state.group);
    EXPECT_EQ(Described(now.attributes), Described(before.state.attributes));
    // Blocks reserved past the end of a file change neither its size nor its bytes, so only this
    // count reveals them.
    EXPECT_EQ(now.blocks, before.state.blocks) << "disk space left reserved";
    EXPECT_EQ(listing, Joined(before.names)) << outcome.failure << ", yet left names behind";
}

}  // namespace tampel::test
