// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Startup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <csignal>

#include "ApplicationTitle.h"
#include "FileSave.h"
#include "QtTranslation.h"
#include "Tampel.xpm"
#include "Unit1.h"
#include "Unit2.h"

TampelWindows::~TampelWindows() {
    // The editor goes first, as the main window refers to it.
    editor.reset();
    mainWindow.reset();
}

std::unique_ptr<TampelWindows> StartTampel(const QString& programPath) {
    // A file-size limit fails a save with its message instead of ending the
    // program and losing the editor's text.
    tampel::TreatFileSizeLimitAsWriteError();
#if defined(SIGPIPE)
    // So does a FIFO whose reader goes away during a save.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QApplication::setApplicationName(ApplicationTitle(programPath));
    InstallQtTranslation();
    // Built from the compiled-in image: loading it as a file would have Qt
    // decompress a resource and try every image format plugin first.
    QApplication::setWindowIcon(QIcon(QPixmap(tampel_icon)));
    // The main window closes the program itself; the editor only hides.
    QApplication::setQuitOnLastWindowClosed(false);

    auto windows = std::make_unique<TampelWindows>();
    windows->mainWindow = std::make_unique<TForm1>();
    windows->editor = std::make_unique<TForm2>();
    windows->mainWindow->AttachEditor(windows->editor.get());
    windows->mainWindow->show();
    return windows;
}
