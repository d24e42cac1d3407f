// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "QtSettingsKey.h"

#if defined(_WIN32)
#include <windows.h>

namespace {
constexpr const wchar_t* kKey = L"Software\\QtProject";
}  // namespace

QtSettingsKey::QtSettingsKey() {
    HKEY key;
    wasThere_ = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (wasThere_)
        RegCloseKey(key);
}

QtSettingsKey::~QtSettingsKey() {
    // Given a subkey, RegDeleteTree deletes it too.
    if (!wasThere_)
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

#else

QtSettingsKey::QtSettingsKey() = default;
QtSettingsKey::~QtSettingsKey() = default;

#endif
