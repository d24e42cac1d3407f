// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// A second reference for start-up memory: a window with the kinds of
// controls the main window has (menu bar, line edit, push button, plain text
// edit, list view) and nothing of the program. Prints its resident memory
// once the window is painted and the event loop is idle.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>

#include "WindowFigures.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Save"));
    window.menuBar()->addAction(QStringLiteral("Crystals"));
    auto* list = new QListView(client);
    list->setGeometry(0, 0, 120, 300);
    QStringListModel rows({QStringLiteral("27120000"), QStringLiteral("27145000")});
    list->setModel(&rows);
    (new QLineEdit(QStringLiteral("465000"), client))->setGeometry(130, 0, 140, 20);
    (new QPushButton(QStringLiteral("Find"), client))->setGeometry(130, 30, 140, 25);
    (new QPlainTextEdit(QStringLiteral("Hello, world"), client))->setGeometry(130, 60, 140, 50);
    return ShowAndPrintStartUpMemory(window);
}
