// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "SaveScenes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "TestFiles.h"

namespace tampel::test {

namespace fs = std::filesystem;

namespace {

// Builds the table of file layouts and savers that the save tests run through. A scene's arrange
// step calls Report to lay out the folder and file, while the process can still change owners; its
// saver step later prepares the process that saves, often by giving up root. SaveSceneNamed
// searches the same table that AllSaveScenes returns.
void Own(const fs::path& path, uid_t owner) {
    // The owner's number serves as the group's too, and lchown would change a symbolic link
    // itself, not its target.
    if (lchown(path.c_str(), owner, owner) != 0)
        throw std::runtime_error("cannot give " + path.string() + " its owner");
}

// folder/report of owner with the old bytes and mode, in a folder of
// folderOwner with folderMode.
void Report(const fs::path& folder, uid_t folderOwner, mode_t folderMode, uid_t owner,
            std::string_view old, mode_t mode) {
    Own(folder, folderOwner);
    // chmod ignores the umask, so a mode such as 01777 is set whole, sticky bit included.
    chmod(folder.c_str(), folderMode);
    WriteBytes(folder / "report", old);
    Own(folder / "report", owner);
    chmod((folder / "report").c_str(), mode);
}

std::shared_ptr<void> Nothing() {
    return nullptr;
}

}  // namespace

const std::vector<SaveScene>& AllSaveScenes() {
    // Built on the first call and kept until the program ends, so references to its scenes stay
    // valid. A scene that leaves out the two trailing flags gets true and false.
    static const std::vector<SaveScene> scenes = {
        {"RenameByOwner",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, kNobody, 0755, kNobody, old, mode);
             return Nothing();
         },
         [](const fs::path&) { BecomeNobody(); }},
        {"RenameByRoot",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, kNobody, 0755, kNobody, old, mode);
             return Nothing();
         },
         [](const fs::path&) {}, true, true},
        {"CopyInToAMountPointByOwner",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, kNobody, 0755, kNobody, old, mode);
             return Nothing();
         },
         [](const fs::path& report) {
             // The mount comes first, as it needs the privileges that BecomeNobody gives up.
             BindOnItself(report);
             BecomeNobody();
         }},
        {"CopyInToAMountPointByRoot",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, kNobody, 0755, kNobody, old, mode);
             return Nothing();
         },
         [](const fs::path& report) { BindOnItself(report); }, true, true},
        {"CopyInToAnotherUsersFile",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             // A mode of 0644 becomes 0666 here, so nobody can write root's file, yet could not
             // give a replacement to root.
             Report(folder, kNobody, 0755, 0, old, mode | 0666);
             return Nothing();
         },
         [](const fs::path&) { BecomeNobody(); }, false},
        // The file is the folder owner's, which the kernel's protection of
        // sticky folders (fs.protected_regular) lets others open at any
        // setting: the scene does not depend on the machine's.
        {"CopyInToASharedFileInAStickyFolder",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             // The sticky bit lets nobody add files here but not rename over root's.
             Report(folder, 0, 01777, 0, old, mode | 0666);
             return Nothing();
         },
         [](const fs::path&) { BecomeNobody(); }, false},
        {"OverwriteByOwner",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, 0, 0755, kNobody, old, mode);
             return Nothing();
         },
         [](const fs::path&) { BecomeNobody(); }},
        // An immutable folder takes no new file, even from root.
        {"OverwriteByRoot",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, 0, 0755, kNobody, old, mode);
             // The flag goes on after Report, since an immutable folder would refuse the report
             // too. The returned pointer keeps the AttributeFlag object alive.
             return std::shared_ptr<void>(std::make_shared<AttributeFlag>(folder, 'i'));
         },
         [](const fs::path&) {}, true, true},
        {"OverwriteAnotherUsersFile",
         [](const fs::path& folder, std::string_view old, mode_t mode) {
             Report(folder, 0, 0755, 0, old, mode | 0666);
             return Nothing();
         },
         [](const fs::path&) { BecomeNobody(); }, false},
    };
    return scenes;
}

// Names match exactly; an unknown one throws.
const SaveScene& SaveSceneNamed(const std::string& name) {
    for (const SaveScene& scene : AllSaveScenes()) {
        if (scene.name == name)
            return scene;
    }
    throw std::logic_error("no scene " + name);
}

}  // namespace tampel::test
