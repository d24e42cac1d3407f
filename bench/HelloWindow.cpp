// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The reference for start-up memory: a hello-world Qt window, built by the
// same CMake as the program. Prints its resident memory once the window is
// painted and the event loop is idle.
#include <QApplication>
#include <QLabel>

#include "WindowFigures.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Hello, world"));
    return ShowAndPrintStartUpMemory(window);
}
