// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "LinuxFileAttributes.h"
#include "LinuxSaveParts.h"

namespace tampel::linux_save {

// How long a save waits for another save of the same file to finish writing
// over it.
inline constexpr int kLockWaitSeconds = 10;

// Takes the lock (flock) of the file open as fd, which every save that
// writes over the file holds until its bytes are synced and checked; waits at
// most kLockWaitSeconds for another save to finish. False when it cannot.
bool LockForSave(int fd);

// The old file a save writes over in place, which keeps what it is: its
// lock, the room for the new bytes and what writing clears. It owns only the
// file's descriptor.
class InPlaceFile {
public:
    // With the file open for writing as target, reached by path.
    InPlaceFile(Descriptor target, std::string path);
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;
    // Gives back room not used; the lock goes with the descriptor.
    ~InPlaceFile() { GiveBackRoom(); }

    int Fd() const { return target_.Get(); }

    // Takes the lock (LockForSave); false when it cannot, or when the path
    // no longer leads to the file once it has it.
    bool Lock() { return LockForSave(Fd()) && PathLeadsTo(path_, Fd()); }
    // Makes sure that size new bytes fit before the first old byte changes:
    // within the file-size limit, and room reserved for them, or else free
    // on the disk now. Without a copy of the new bytes (withoutCopy), a
    // copy-on-write file system, which needs new room for every byte
    // written over, is refused, and so is one that says nothing of its
    // space. False when they may not fit; then nothing is reserved.
    bool MakeRoom(off_t size, bool withoutCopy);
    // Writes a piece of the new bytes over the old ones from at on.
    bool WriteOver(std::string_view piece, off_t at);
    // Cuts the file to size, sets back what writing cleared, syncs it and
    // checks that the path still leads to it; the lock is then given back.
    bool Finish(off_t size);

private:
    void GiveBackRoom() noexcept;

    Descriptor target_;
    std::string path_;
    off_t reserved_ = 0;  // bytes reserved from the start, until given back
    ClearedByWriting cleared_;
};

}  // namespace tampel::linux_save
