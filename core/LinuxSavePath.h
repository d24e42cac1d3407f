// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

#include "LinuxSaveParts.h"

namespace tampel::linux_save {

// What the kernel said about the path when the save opened it: the file the
// path names, open for writing, or the free name a new file is to take; the
// folder it is in and its name there. Every file and folder is looked up by
// the kernel with its protections (protected links, regular files and FIFOs
// among them, as for a shell's >); no link is followed here, and a link's
// text is read only to find where a link that leads to no file leads, or
// whether the last part is a magic link.
struct OpenedPath {
    explicit OpenedPath(std::string path) : path(std::move(path)) {}

    std::string path;
    Descriptor target;  // not open for a free name
    struct stat file {};
    // The last part of the path is a magic link (/dev/stdout, /proc/self/fd/N)
    // to a file a process has open.
    bool magicLink = false;
    Descriptor folder;          // open for reading, not set for a magic link or special file
    std::string folderAsGiven;  // as the path or the kernel gave it
    std::string name;

    bool Exists() const { return target.IsOpen(); }
};

// Opens the path for the save; nullopt when the kernel refuses it, the
// folder cannot be found, or the path keeps changing. For a link that leads
// to no file, the folder and name are where it leads, if the kernel lets it
// be followed; nothing is made there.
std::optional<OpenedPath> OpenForSave(const std::string& path);

}  // namespace tampel::linux_save
