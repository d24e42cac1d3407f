// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FileSave.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>

namespace tampel {

void SaveFile(const std::string& path, std::string_view bytes, const std::string& shownName) {
    FileSave save(path, shownName);
    save.Write(bytes);
    save.Commit();
}

namespace {

// Writes the text whole, or as much as the file takes. Safe in a signal
// handler.
void WriteWhole(int fd, std::string_view text) noexcept {
    while (!text.empty()) {
#if defined(_WIN32)
        const int written = _write(fd, text.data(), static_cast<unsigned>(text.size()));
#else
        const ssize_t written = write(fd, text.data(), text.size());
#endif
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void EndUnfinishedSave(int fd, std::string_view prefix) noexcept {
    RemoveUnfinishedSave();
    if (const char* note = UnfinishedSaveNote()) {
        WriteWhole(fd, prefix);
        WriteWhole(fd, std::string_view(note, std::strlen(note)));
        WriteWhole(fd, "\n");
    }
}

void TreatFileSizeLimitAsWriteError() {
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace tampel
