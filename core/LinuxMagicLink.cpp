// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxMagicLink.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "LinuxSaveParts.h"

namespace tampel::linux_save {

bool LastPartIsMagicLink(const std::string& path) {
    std::string part = path;
    for (int link = 0; link <= 40; ++link) {
        const Descriptor folder(open(FolderOf(part).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const std::string name = NameOf(part);
        struct stat there;
        if (!folder.IsOpen() || name.empty() ||
            fstatat(folder.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(there.st_mode))
            return false;
        // The kernel's own links are in /proc; those it follows as links
        // (/proc/self, /proc/mounts) lead to a path of their own.
        struct statfs about;
        if (fstatfs(folder.Get(), &about) == 0 && about.f_type == PROC_SUPER_MAGIC) {
            const Descriptor reached(
                OpenHow(folder.Get(), name, O_PATH | O_CLOEXEC, RESOLVE_NO_MAGICLINKS));
            if (!reached.IsOpen() && errno == ELOOP)
                return true;
        }
        // An ordinary link: its text says only whether to look further.
        char text[PATH_MAX];
        const ssize_t size = readlinkat(folder.Get(), name.c_str(), text, sizeof text);
        if (size <= 0 || size == sizeof text)
            return false;
        const std::string next(text, static_cast<std::size_t>(size));
        part = next.starts_with('/') ? next : FolderOf(part) + "/" + next;
    }
    return false;
}

}  // namespace tampel::linux_save
