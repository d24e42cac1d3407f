// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FileSave.h"

#include <csignal>

namespace tampel {

void SaveFile(const std::string& path, std::string_view bytes, const std::string& shownName) {
    FileSave save(path, shownName);
    save.Write(bytes);
    save.Commit();
}

void TreatFileSizeLimitAsWriteError() {
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace tampel
