// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "LinuxSaveParts.h"
#include "LinuxSaveStrategy.h"

namespace tampel::linux_save {

struct OpenedPath;

// A FIFO, a device, or a file a process has open reached through a magic
// link as the path's last part (/dev/stdout): written as it goes, never
// replaced; a regular file so reached is written after what it holds.
// - Success: the bytes written, and synced where the file can be.
// - Failure ("Stream write error"): what was written before stays there.
class Stream final : public SaveStrategy {
public:
    explicit Stream(OpenedPath& opened);

    void Write(std::string_view bytes) override;
    void Commit() override;

private:
    Descriptor target_;
};

}  // namespace tampel::linux_save
