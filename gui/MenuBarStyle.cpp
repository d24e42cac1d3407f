// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "MenuBarStyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

void MenuBarStyle::Apply(QMenuBar* bar) {
    // A proxy owns its base: the application's own style is not given away.
    auto* style = new MenuBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(bar);
    bar->setStyle(style);
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // The bar has the focus exactly while the keyboard moves in it.
    const bool keyboardOn = element == CE_MenuBarItem && widget != nullptr && widget->hasFocus() &&
                            option->state.testFlag(State_Selected);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!keyboardOn || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem open = *item;
    open.state |= State_Sunken;
    QProxyStyle::drawControl(element, &open, painter, widget);
}
