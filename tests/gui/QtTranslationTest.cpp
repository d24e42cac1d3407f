// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Qt's own texts in the windows, in the language of the user's locale: the
// test runs once for each locale, which TAMPEL_QT_LANGUAGE names.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ProgramUnderTest.h"

namespace {

struct QtTexts {
    QStringList lineEditMenu;
    QString printDialogTitle;
};

// Qt's texts as each language's translation gives them. The menu's entries
// carry their shortcut after a tab.
QtTexts ExpectedTexts(const QByteArray& language) {
    if (language == "ru")
        return {{"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать",
                 "В&ставить", "Удалить", "Выделить всё"},
                "Печать"};
    if (language == "en")
        return {{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}, "Print"};
    qFatal("TAMPEL_QT_LANGUAGE names no language the test knows");
}

// The entries of the context menu that a right click on field opens.
QStringList ContextMenuEntries(QLineEdit* field) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return {QStringLiteral("(no context menu)")};
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text().section('\t', 0, 0);
    }
    menu->close();
    return entries;
}

}  // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void textFieldMenu() {
        ProgramUnderTest program(QByteArray("27155000\r\n"));
        const QtTexts expected = ExpectedTexts(qgetenv("TAMPEL_QT_LANGUAGE"));
        QCOMPARE(ContextMenuEntries(Form1->Edit1), expected.lineEditMenu);
    }

#ifndef Q_OS_WIN
    // Windows shows its own print dialog, in the language of Windows.
    void printDialog() {
        ProgramUnderTest program(QByteArray("27155000\r\n27155000\r\n"));
        program.Find(QStringLiteral("0"), QStringLiteral("10"));
        QString title = QStringLiteral("(no print dialog)");
        QTimer::singleShot(0, [&title] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                dialog->close();
            }
        });
        Form1->N4->trigger();
        QCOMPARE(title, ExpectedTexts(qgetenv("TAMPEL_QT_LANGUAGE")).printDialogTitle);
    }
#endif
};

QTEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
