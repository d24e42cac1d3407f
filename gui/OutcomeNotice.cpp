// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "OutcomeNotice.h"

#include <QAccessibleWidget>

namespace {

// Gives notices the notification role, which Qt gives no widget of its own.
QAccessibleInterface* NoticeAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("OutcomeNotice") || object == nullptr || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

OutcomeNotice::OutcomeNotice(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(NoticeAccessible);
        return true;
    }();
    (void)installed;
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void OutcomeNotice::Post(const QString& text) {
    hide();
    setAccessibleName(text);
    if (!text.isEmpty())
        show();
}
