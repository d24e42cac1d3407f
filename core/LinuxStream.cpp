// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxStream.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "Failure.h"
#include "LinuxSavePath.h"
#include "SaveSeams.h"

namespace tampel::linux_save {

// Blocking from now on, as writes wait for a slow reader.
Stream::Stream(OpenedPath& opened) : target_(std::move(opened.target)) {
    fcntl(target_.Get(), F_SETFL, S_ISREG(opened.file.st_mode) ? O_APPEND : 0);
}

void Stream::Write(std::string_view bytes) {
    if (!WriteAll(target_.Get(), bytes))
        throw StreamWriteError();
}

void Stream::Commit() {
    // FIFOs and terminals have nothing to sync.
    if (seams::SyncFile(target_.Get()) != 0 && errno != EINVAL && errno != EROFS)
        throw StreamWriteError();
    if (!target_.Close())
        throw StreamWriteError();
}

}  // namespace tampel::linux_save
