// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "LinuxSaveParts.h"
#include "LinuxSaveStrategy.h"
#include "LinuxTemporaryFile.h"

namespace tampel::linux_save {

struct OpenedPath;

// A file at a free name (or where a link that leads to no file leads): the
// bytes go to a temporary file in the folder, made as a new file there is
// made (mode, default ACL, group), synced, and then given the name, which
// no other file may have taken meanwhile.
// - Success: the new file at the name.
// - Failure ("Stream write error"): no file at the name, no temporary file;
//   UnfinishedFileLeftError names one that could not be removed.
// - A file that came at the name meanwhile: it stays, and the save fails.
class NewFile final : public SaveStrategy {
public:
    // Throws nothing; IsOpen() says whether the temporary file was made.
    // Where no name may be removed (mayBeNamed false), only an unnamed one.
    NewFile(OpenedPath& opened, bool mayBeNamed);
    bool IsOpen() const { return temporary_.IsOpen(); }

    void Write(std::string_view bytes) override;
    void Commit() override;
    void Abandon() override;

private:
    Descriptor folder_;
    std::string name_;
    TemporaryFile temporary_;
};

}  // namespace tampel::linux_save
