// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving a file on Linux: the path is opened and looked at (LinuxSavePath.h),
// the way to save it chosen from what the kernel said (LinuxSaveChoice.h),
// and that way's type does the rest.
#include <memory>

#include "Failure.h"
#include "FileSave.h"
#include "LinuxCopyIn.h"
#include "LinuxNewFile.h"
#include "LinuxRenameOver.h"
#include "LinuxSaveChoice.h"
#include "LinuxSavePath.h"
#include "LinuxStream.h"
#include "LinuxWriteOver.h"

namespace tampel {

using linux_save::SaveStrategy;

struct FileSave::State {
    // Empty once the save has failed: it can then only be abandoned.
    std::unique_ptr<SaveStrategy> strategy;
};

namespace {

// The chosen type, with what it needs made; null when it cannot be.
template <typename Strategy, typename... Options>
std::unique_ptr<SaveStrategy> Made(linux_save::OpenedPath& opened, Options... options) {
    auto made = std::make_unique<Strategy>(opened, options...);
    if (!made->IsOpen())
        return nullptr;
    return made;
}

std::unique_ptr<SaveStrategy> Open(const std::string& path) {
    std::optional<linux_save::OpenedPath> opened = linux_save::OpenForSave(path);
    if (!opened)
        return nullptr;
    const linux_save::PathFacts facts = linux_save::LearnFacts(*opened);
    switch (linux_save::ChooseSave(facts)) {
        case linux_save::SaveChoice::Refuse:
            return nullptr;
        case linux_save::SaveChoice::NewFile:
            return Made<linux_save::NewFile>(*opened, !facts.folderAppendOnly);
        case linux_save::SaveChoice::RenameOver:
            return Made<linux_save::RenameOver>(*opened);
        case linux_save::SaveChoice::CopyIn:
            return Made<linux_save::CopyIn>(*opened);
        case linux_save::SaveChoice::WriteOver:
            return std::make_unique<linux_save::WriteOver>(*opened);
        case linux_save::SaveChoice::Stream:
            return std::make_unique<linux_save::Stream>(*opened);
    }
    return nullptr;
}

// Abandons a save that failed; a file of its own that could not be removed
// is what the failure then says.
void Drop(std::unique_ptr<SaveStrategy>& strategy) {
    const std::unique_ptr<SaveStrategy> failed = std::move(strategy);
    failed->Abandon();
}

}  // namespace

FileSave::FileSave(const std::string& path, const std::string& shownName)
    : state_(std::make_unique<State>(State{Open(path)})) {
    if (!state_->strategy)
        throw CannotCreateFile(shownName);
}

FileSave::~FileSave() = default;

void FileSave::Write(std::string_view bytes) {
    if (!state_->strategy)
        throw StreamWriteError();
    try {
        state_->strategy->Write(bytes);
    } catch (const FileStreamError&) {
        Drop(state_->strategy);
        throw;
    }
}

void FileSave::Commit() {
    if (!state_->strategy)
        throw StreamWriteError();
    try {
        state_->strategy->Commit();
    } catch (const LeftFileError&) {
        state_->strategy.reset();
        throw;
    } catch (const FileStreamError&) {
        Drop(state_->strategy);
        throw;
    }
    state_->strategy.reset();
}

}  // namespace tampel
