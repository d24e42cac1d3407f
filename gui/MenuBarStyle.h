// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

class QMenuBar;

// The application's style for a menu bar, but the title that the keyboard
// is on (after Alt or F10, or moved to with the arrows) is drawn as an open
// one, in the highlight: Fusion draws it no differently from the others.
// Titles under the mouse look as the style draws them.
class MenuBarStyle final : public QProxyStyle {
public:
    // Makes a style of this kind, on a new instance of the application's
    // style, the style of `bar`, which owns it.
    static void Apply(QMenuBar* bar);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    using QProxyStyle::QProxyStyle;
};
