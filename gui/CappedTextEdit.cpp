// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CappedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "ErrorDisplay.h"
#include "Failure.h"

namespace {

// Characters that the text control turns into a line break.
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// The saved bytes of a key press: what the text control would insert.
qsizetype TypedSize(const QKeyEvent& event) {
    // Tested before the text, because Enter's text is a control character and would count as 0
    // below.
    if (event.matches(QKeySequence::InsertParagraphSeparator) ||
        event.matches(QKeySequence::InsertLineSeparator))
        return 2;
    const QString text = event.text();
    // Cursor keys, Backspace and other keys without printable text fall through to 0, so they
    // still work when the box is full.
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t'))
        return CappedTextEdit::SavedSize(text);
    return 0;
}

}  // namespace

CappedTextEdit::CappedTextEdit(qsizetype capacity, QWidget* parent)
    : QPlainTextEdit(parent), capacity_(capacity) {}

qsizetype CappedTextEdit::SavedSize(QStringView text) {
    // For example, "a", CR, LF, "b" comes to 1 + 2 + 1 = 4.
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsLineBreak(c)) {
            size += 2;
            // Skips the LF of a CR LF, which would otherwise count as a second line break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            // A surrogate pair is one character, saved as '?'.
            ++size;
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return size;
}

bool CappedTextEdit::HasRoomFor(qsizetype added) {
    // Lets keys that add nothing through without measuring the whole document.
    if (added == 0)
        return true;
    // The selection is about to be replaced, so its bytes do not count. With a capacity of 10, 9
    // bytes held and 3 of them selected, 4 new bytes just fit: 9 - 3 + 4 = 10. Both texts mark
    // paragraph ends with U+2029, which SavedSize counts as two bytes.
    const qsizetype kept =
        SavedSize(document()->toRawText()) - SavedSize(textCursor().selectedText());
    if (kept + added <= capacity_)
        return true;
    ErrorDisplay::Show(tampel::Failure(kOverCapacity));
    return false;
}

void CappedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (HasRoomFor(TypedSize(*event)))
        QPlainTextEdit::keyPressEvent(event);
    else
        event->accept();
}

void CappedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (HasRoomFor(SavedSize(source->text())))
        QPlainTextEdit::insertFromMimeData(source);
}

void CappedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is counted; text still being composed is not yet part of the document.
    if (HasRoomFor(SavedSize(event->commitString())))
        QPlainTextEdit::inputMethodEvent(event);
    else
        event->accept();
}
