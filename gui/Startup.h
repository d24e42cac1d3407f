// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <memory>

#include "QtSettingsKey.h"

class TForm1;
class TForm2;

// The running program: the main window and the crystal list editor, which
// live until the program ends, and the Qt settings key it must not leave
// behind (removed last, after the windows and their dialogs).
struct TampelWindows {
    QtSettingsKey qtSettings;
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> editor;
    ~TampelWindows();
};

// Starts the program inside an existing QApplication: the application title
// from programPath ("…/SELECT.V2.EXE" gives "Select"), Qt's own texts in the
// user's language, the program icon, the main window (which loads
// "Tampel.dat" from the current folder and shows any failure), then the
// hidden editor; closing the main window ends the event loop. Shows the main
// window and returns both windows.
std::unique_ptr<TampelWindows> StartTampel(const QString& programPath);
