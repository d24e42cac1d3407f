// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving a file on Windows.
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <new>
#include <string_view>

#include "Failure.h"
#include "FileSave.h"
#include "WidePath.h"

namespace tampel {
namespace {

// The temporary file of the save under way, for RemoveUnfinishedSave.
std::atomic<bool> unfinished = false;
wchar_t unfinishedPath[MAX_PATH + 64];

// The path of the file an open handle reaches, through any links.
std::wstring FinalPath(HANDLE file) {
    wchar_t path[32768];
    const DWORD size = GetFinalPathNameByHandleW(file, path, 32768, FILE_NAME_NORMALIZED);
    return size == 0 || size >= 32768 ? std::wstring() : std::wstring(path, size);
}

// The absolute form of a path: the file is replaced by name at the end of the
// save, and ReplaceFileW (Wine's at least) needs to see its folder.
std::wstring FullPath(const std::wstring& path) {
    wchar_t full[32768];
    const DWORD size = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    return size == 0 || size >= 32768 ? std::wstring() : std::wstring(full, size);
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// A new file in the folder, written through to the disk; shared for
// deleting, so that RemoveUnfinishedSave can remove it while it is open.
HANDLE OpenTemporary(const std::wstring& folder, std::wstring& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[40];
        std::swprintf(name, 40, L"\\~tampel-%08lx%08lx.tmp", GetCurrentProcessId(),
                      GetTickCount() + static_cast<DWORD>(attempt) * 7919u);
        path = folder + name;
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            if (path.size() < MAX_PATH + 64) {
                std::wcscpy(unfinishedPath, path.c_str());
                unfinished = true;
            }
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    path.clear();
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// How the bytes reach the file, chosen when the save opens: Replace writes
// a temporary file and puts it in the file's place; Overwrite (a folder that
// takes no new file) holds the bytes until Commit and then writes them over
// the old ones; Stream writes a device or pipe as it goes.
struct FileSave::State {
    enum class Strategy { Replace, Overwrite, Stream };

    Strategy strategy = Strategy::Replace;
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring target;
    std::wstring temporary;  // empty when no temporary file is open or left
    bool replacesExisting = false;
    std::string held;  // Overwrite: the bytes until Commit
    bool failed = false;

    ~State() { Abandon(); }

    bool Open(const std::string& path);
    void CommitReplace();
    void CommitOverwrite();
    bool Flush();
    void Abandon() noexcept;
};

bool FileSave::State::Open(const std::string& path) {
    const std::wstring wide = WidePath(path);
    // A read-only file is refused by its attribute: renaming over it would
    // not always be refused.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    // Shared with nobody: a file another program holds open is not saved.
    const HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    handle = existing;
    if (existing != INVALID_HANDLE_VALUE && GetFileType(existing) != FILE_TYPE_DISK) {
        strategy = Strategy::Stream;
        return true;
    }
    replacesExisting = existing != INVALID_HANDLE_VALUE;
    target = FullPath(wide);
    if (replacesExisting && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        target = FinalPath(existing);
    if (target.empty())
        return false;

    handle = OpenTemporary(FolderOf(target), temporary);
    if (handle != INVALID_HANDLE_VALUE) {
        if (existing != INVALID_HANDLE_VALUE)
            CloseHandle(existing);
        return true;
    }
    handle = existing;
    // The folder takes no new file, but the file may be written.
    strategy = Strategy::Overwrite;
    return existing != INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
}

bool FileSave::State::Flush() {
    // Pipes and consoles have nothing to flush to a disk.
    return FlushFileBuffers(handle) || GetFileType(handle) != FILE_TYPE_DISK;
}

void FileSave::State::CommitReplace() {
    if (!Flush())
        throw StreamWriteError();
    const HANDLE file = handle;
    handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file))
        throw StreamWriteError();
    if (!replacesExisting) {
        if (!MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw StreamWriteError();
    } else if (!ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
            error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            throw StreamWriteError();
        // Then the old file has left its name and the new one still has the
        // temporary name: it is moved into place again, and never deleted,
        // as it is the only complete copy.
        if (!MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const std::wstring kept = temporary;
            unfinished = false;
            temporary.clear();
            throw KeptSaveError(Utf8FromWide(kept));
        }
    }
    unfinished = false;
    temporary.clear();
}

// Nothing else holds the new bytes: the space is reserved before the first
// old byte changes, so that a full disk stops the save while they are whole.
void FileSave::State::CommitOverwrite() {
    // An allocation below the file's size would cut the file: only growth
    // is reserved.
    LARGE_INTEGER oldSize{};
    FILE_ALLOCATION_INFO reserve{};
    reserve.AllocationSize.QuadPart = static_cast<LONGLONG>(held.size());
    if (!GetFileSizeEx(handle, &oldSize) ||
        (reserve.AllocationSize.QuadPart > oldSize.QuadPart &&
         !SetFileInformationByHandle(handle, FileAllocationInfo, &reserve, sizeof reserve)))
        throw StreamWriteError();
    std::string_view bytes = held;
    while (!bytes.empty()) {
        const DWORD size =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0)
            throw StreamWriteError();
        bytes.remove_prefix(written);
    }
    if (!SetEndOfFile(handle) || !Flush())
        throw StreamWriteError();
}

void FileSave::State::Abandon() noexcept {
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    if (!temporary.empty()) {
        DeleteFileW(temporary.c_str());
        unfinished = false;
        temporary.clear();
    }
    held.clear();
}

FileSave::FileSave(const std::string& path, const std::string& shownName)
    : state_(std::make_unique<State>()) {
    if (!state_->Open(path)) {
        state_->Abandon();
        throw CannotCreateFile(shownName);
    }
}

FileSave::~FileSave() = default;

void FileSave::Write(std::string_view bytes) {
    State& save = *state_;
    if (!save.failed && save.strategy == State::Strategy::Overwrite) {
        try {
            save.held.append(bytes);
            return;
        } catch (const std::bad_alloc&) {
            save.failed = true;
        }
    }
    while (!save.failed && !bytes.empty()) {
        const DWORD size =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (WriteFile(save.handle, bytes.data(), size, &written, nullptr) && written > 0) {
            bytes.remove_prefix(written);
        } else {
            save.failed = true;
        }
    }
    if (save.failed)
        throw StreamWriteError();
}

void FileSave::Commit() {
    State& save = *state_;
    if (save.failed || save.handle == INVALID_HANDLE_VALUE)
        throw StreamWriteError();
    save.failed = true;
    switch (save.strategy) {
        case State::Strategy::Replace:
            save.CommitReplace();
            break;
        case State::Strategy::Overwrite:
            save.CommitOverwrite();
            break;
        case State::Strategy::Stream:
            if (!save.Flush())
                throw StreamWriteError();
            break;
    }
    save.Abandon();
}

bool RemoveUnfinishedSave() noexcept {
    return !unfinished || DeleteFileW(unfinishedPath) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Windows writes over no file that it keeps a copy of, and its temporary
// file, opened for deleting, is removed by the system when a failed removal
// leaves it.
const char* UnfinishedSaveNote() noexcept {
    return nullptr;
}

}  // namespace tampel
