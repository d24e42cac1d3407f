// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// A notice that a screen reader reads out as soon as it is posted, wherever
// the focus is: an accessible notification, which Orca says when it shows.
// It takes no room on screen and no focus.
class OutcomeNotice final : public QWidget {
    Q_OBJECT

public:
    explicit OutcomeNotice(QWidget* parent);

    // Shows the notice anew with `text` as its name, so that it is read
    // even when the text is the last one again; an empty text leaves it
    // hidden.
    void Post(const QString& text);
};
