// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

// Qt's file dialog keeps its history (the folders visited, the last one) in
// Qt's own shared settings, whatever the application's names: on Windows the
// registry key HKCU\Software\QtProject. The program keeps nothing between
// runs, so a key that was not there when it started is removed when it ends;
// one that another Qt program made stays, with what the dialog added. Does
// nothing on other systems.
class QtSettingsKey {
public:
    // Notes whether the key is there.
    QtSettingsKey();
    // Removes the key, with all it holds, when it was not there at the
    // start; a failure leaves it.
    ~QtSettingsKey();
    QtSettingsKey(const QtSettingsKey&) = delete;
    QtSettingsKey& operator=(const QtSettingsKey&) = delete;

private:
    bool wasThere_ = true;
};
