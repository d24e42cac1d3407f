// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving a file on Windows.
#include <windows.h>

#include <atomic>
#include <cwchar>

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

FileSave::FileSave(const std::string& path, const std::string& shownName)
    : handle_(INVALID_HANDLE_VALUE) {
    const auto cannotCreate = [&] {
        Abandon();
        return CannotCreateFile(shownName);
    };
    const std::wstring wide = WidePath(path);
    // A read-only file is refused by its attribute: renaming over it would
    // not always be refused.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        throw cannotCreate();
    }
    // Shared with nobody: a file another program holds open is not saved.
    HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        throw cannotCreate();
    handle_ = existing;
    if (existing != INVALID_HANDLE_VALUE && GetFileType(existing) != FILE_TYPE_DISK) {
        direct_ = true;
        return;
    }
    replacesExisting_ = existing != INVALID_HANDLE_VALUE;
    target_ = FullPath(wide);
    if (replacesExisting_ && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        target_ = FinalPath(existing);
    if (target_.empty())
        throw cannotCreate();

    handle_ = OpenTemporary(FolderOf(target_), temporary_);
    if (handle_ != INVALID_HANDLE_VALUE) {
        if (existing != INVALID_HANDLE_VALUE)
            CloseHandle(existing);
        return;
    }
    handle_ = existing;
    if (existing != INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // The folder takes no new file, but the file may be written.
        direct_ = true;
        if (!SetEndOfFile(handle_))
            throw cannotCreate();
        return;
    }
    throw cannotCreate();
}

FileSave::~FileSave() {
    Abandon();
}

void FileSave::Abandon() noexcept {
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    if (!temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        unfinished = false;
        temporary_.clear();
    }
}

void FileSave::Write(std::string_view bytes) {
    while (!failed_ && !bytes.empty()) {
        const DWORD size =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (WriteFile(handle_, bytes.data(), size, &written, nullptr) && written > 0) {
            bytes.remove_prefix(written);
        } else {
            failed_ = true;
        }
    }
    if (failed_)
        throw StreamWriteError();
}

void FileSave::Commit() {
    if (failed_ || handle_ == INVALID_HANDLE_VALUE)
        throw StreamWriteError();
    failed_ = true;
    // Pipes and consoles have nothing to flush to a disk.
    if (!FlushFileBuffers(handle_) && GetFileType(handle_) == FILE_TYPE_DISK)
        throw StreamWriteError();
    const HANDLE file = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file))
        throw StreamWriteError();
    if (direct_)
        return;
    const BOOL placed = replacesExisting_
                            ? ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                            : MoveFileExW(temporary_.c_str(), target_.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!placed)
        throw StreamWriteError();
    unfinished = false;
    temporary_.clear();
}

void RemoveUnfinishedSave() noexcept {
    if (unfinished)
        DeleteFileW(unfinishedPath);
}

}  // namespace tampel
