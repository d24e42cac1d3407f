// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "LinuxSaveParts.h"

namespace tampel::linux_save {

// The new bytes in a file of their own in the target's folder: unnamed where
// the file system allows, else under a hidden name, which a caught signal
// removes (RemoveUnfinishedSave). It owns only its descriptor and that name.
class TemporaryFile {
public:
    // Opens one in the folder open as folder, whose full path is folderPath,
    // with the mode given to a new file. With mayBeNamed false, only an
    // unnamed one will do. Throws nothing: IsOpen() says whether it is.
    TemporaryFile(int folder, std::string folderPath, mode_t mode, bool mayBeNamed);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the hidden name, if any.
    ~TemporaryFile() { Discard(); }

    bool IsOpen() const { return fd_.IsOpen(); }
    int Fd() const { return fd_.Get(); }
    // The full path of its hidden name; empty while it has none.
    std::string HiddenPath() const;

    bool Write(std::string_view bytes) { return WriteAll(fd_.Get(), bytes); }

    // Gives it name beside the target, where no file may be; false with
    // errno (EEXIST when a file is there). It keeps its hidden name, if any,
    // where the file system has hard links; elsewhere that name moves.
    bool LinkAs(const std::string& name);
    // Puts it in the place of name, replacing what is there; false with errno.
    bool RenameOver(const std::string& name);
    // Removes its hidden name (true when it has none left). Signals wait, so
    // that a handler never sees a name half-forgotten.
    bool Discard() noexcept;

private:
    bool NameHidden();
    std::string HiddenPathOf(const std::string& name) const;

    int folder_;
    std::string folderPath_;
    Descriptor fd_;
    std::string hiddenName_;  // empty while unnamed
};

}  // namespace tampel::linux_save
