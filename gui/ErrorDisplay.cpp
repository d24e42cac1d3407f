// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include "Cp1251.h"

namespace ErrorDisplay {
namespace {

void ShowMessageBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // exec() returns only when the box is closed, so Show blocks its caller until then.
    box.setWindowModality(Qt::ApplicationModal);
    // Keeps a message that contains "<" or "&" from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Made on first use, so it is ready whenever SetBox or Show is first called.
Box& CurrentBox() {
    static Box box = ShowMessageBox;
    return box;
}

}  // namespace

void SetBox(Box box) {
    // An empty box brings the message box back, so CurrentBox never holds an empty function.
    CurrentBox() = box ? std::move(box) : Box(ShowMessageBox);
}

void Show(const std::exception& failure) {
    CurrentBox()(QCoreApplication::applicationName(),
                 QString::fromStdString(tampel::WithFullStop(failure.what())));
}

}  // namespace ErrorDisplay
