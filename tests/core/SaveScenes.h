// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Faults.h"

// The scenes that lead a save to each of its ways of writing: a rename over
// the old file, a copy written in over it (a mount point, another user's
// file), writing over from memory (a folder that takes no new file), each by
// the file's owner or by root, and by another user where that is the point.
namespace tampel::test {

struct SaveScene {
    std::string name;
    // Lays out folder/report with the old bytes and mode, the mode set last
    // (a change of owner clears set-ID bits); what it returns lives until the
    // save is checked.
    std::function<std::shared_ptr<void>(const std::filesystem::path& folder, std::string_view old,
                                        mode_t mode)>
        arrange;
    // Becomes the saver in the child process that saves.
    std::function<void(const std::filesystem::path& report)> saver;
    // The saver owns the file or is root, and so may keep every attribute.
    bool byOwnerOrRoot = true;
    // Root alone may set file capabilities.
    bool byRoot = false;
};

inline void PrintTo(const SaveScene& scene, std::ostream* out) {
    *out << scene.name;
}

// Every scene, each way of writing by owner and by root, and the copy in by
// another user.
const std::vector<SaveScene>& AllSaveScenes();

// The scene of that name.
const SaveScene& SaveSceneNamed(const std::string& name);

}  // namespace tampel::test
