#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestFiles.h"

namespace tampel::test {

// The unprivileged user and group a child process becomes.
constexpr uid_t kNobody = 65534;

// Runs body in a forked child and returns what it returned; the child's
// faults (limits, a lost privilege) stay in the child. A child that takes
// more than 20 s is ended.
std::string InChild(const std::function<std::string()>& body);

// Makes the calling (child) process the unprivileged user nobody, without
// the supplementary groups of root.
void BecomeNobody();

// Sets the soft limit of one resource of the calling process.
void SetLimit(int resource, rlim_t value);

// The lowest descriptor number not in use.
int LowestFreeDescriptor();

// A folder on a file system that makes no unnamed files (O_TMPFILE): a FUSE
// mount of a fresh folder, through bindfs.
class FolderWithoutUnnamedFiles {
public:
    FolderWithoutUnnamedFiles();
    ~FolderWithoutUnnamedFiles();
    FolderWithoutUnnamedFiles(const FolderWithoutUnnamedFiles&) = delete;
    FolderWithoutUnnamedFiles& operator=(const FolderWithoutUnnamedFiles&) = delete;

    const std::filesystem::path& Path() const { return mounted_.Path(); }

private:
    TemporaryDirectory source_;
    TemporaryDirectory mounted_;
};

}  // namespace tampel::test
