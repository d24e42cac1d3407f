// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LinuxWriteOver.h"

#include <new>

#include "Failure.h"
#include "LinuxSavePath.h"

namespace tampel::linux_save {
namespace {

constexpr std::size_t kPiece = 1 << 16;

}  // namespace

WriteOver::WriteOver(OpenedPath& opened) : target_(std::move(opened.target), opened.path) {}

void WriteOver::Write(std::string_view bytes) {
    try {
        held_.append(bytes);
    } catch (const std::bad_alloc&) {
        throw StreamWriteError();
    }
}

void WriteOver::Commit() {
    const auto size = static_cast<off_t>(held_.size());
    if (!target_.Lock() || !target_.MakeRoom(size, true))
        throw StreamWriteError();
    // Nothing else holds the new bytes: the signals that can be caught wait
    // until they are all written.
    const SignalsHeld held;
    for (std::size_t at = 0; at < held_.size(); at += kPiece) {
        if (!target_.WriteOver(std::string_view(held_).substr(at, kPiece), static_cast<off_t>(at)))
            throw StreamWriteError();
    }
    if (!target_.Finish(size))
        throw StreamWriteError();
}

}  // namespace tampel::linux_save
