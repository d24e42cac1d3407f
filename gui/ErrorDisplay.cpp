// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include <string>

#include "Cp1251.h"
#include "Failure.h"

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

// A file the failed save left (where a complete copy is kept) is named on a
// line of its own after the message.
void Show(const std::exception& failure) {
    std::string text = tampel::WithFullStop(failure.what());
    if (const auto* left = dynamic_cast<const tampel::LeftFileError*>(&failure))
        text += "\n" + left->Note();
    CurrentBox()(QCoreApplication::applicationName(), QString::fromStdString(text));
}

}  // namespace ErrorDisplay
