// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>
#include <QStringView>

#include "ListText.h"

// A plain-text edit box that holds at most `capacity` bytes, counted as the
// text is saved: Windows-1251, one byte a character, CR LF between lines.
// Typing, pasting, dropping or composing text past it is refused with "Text
// exceeds memo capacity" in the error display, and the text stays as it was.
class CappedTextEdit final : public QPlainTextEdit {
public:
    static constexpr const char* kOverCapacity = tampel::EditorOverCapacity;

    CappedTextEdit(qsizetype capacity, QWidget* parent);

    // The bytes text takes when saved: a line break (CR LF, CR, LF, or a
    // paragraph or line separator) two, any other character one.
    static qsizetype SavedSize(QStringView text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Whether the text fits when the selection is replaced by text of
    // `added` saved bytes; shows the message when it does not.
    bool HasRoomFor(qsizetype added);

    qsizetype capacity_;
};
