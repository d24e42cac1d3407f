// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The windows as assistive technology reads them through QAccessible: each
// control's name, role and label, what each result row stands for, what a
// search found; and the keyboard: the focus through a search, the standard
// keys of the menu, F1 on a result row, Escape and the focus in the editor,
// and the menu bar's title under the keyboard.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <optional>
#include <vector>

#include "LineListModel.h"
#include "LineListView.h"
#include "ProgramUnderTest.h"

namespace {

// At IF 465000 and D 500: harmonic 1 pairs 27155000 with three receivers,
// 0, +120 and -50 Hz off; harmonic 3 pairs 9230000 with 27225000.
const QByteArray kList = "27225000\r\n9230000\r\n27155000\r\n26690000\r\n26690120\r\n26689950\r\n";

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The objects that stand in the given relation to `object`.
QList<QObject*> Related(QObject* object, QAccessible::Relation relation) {
    QList<QObject*> related;
    for (const auto& entry : Accessible(object)->relations(relation))
        related << entry.first->object();
    return related;
}

struct NamedControl {
    const char* what;
    std::function<QWidget*()> control;
    QAccessible::Role role;
    const char* name;
    // The caption that labels it, if any.
    std::function<QLabel*()> label;
};

const std::vector<NamedControl>& NamedControls() {
    static const std::vector<NamedControl> controls = {
        {"main window", [] { return Form1; }, QAccessible::Window, "Тампел", {}},
        {"crystal list", [] { return Form1->ListBox1; }, QAccessible::List, "Список кварцев",
         [] { return Form1->Label1; }},
        {"result list", [] { return Form1->ListBox2; }, QAccessible::List, "Приемник / Передатчик",
         [] { return Form1->Label2; }},
        {"intermediate frequency", [] { return Form1->Edit1; }, QAccessible::EditableText,
         "Промежуточная частота (Гц)", [] { return Form1->Label4; }},
        {"deviation", [] { return Form1->Edit2; }, QAccessible::EditableText,
         "Допустимое отклонение (Гц)", [] { return Form1->Label5; }},
        {"find", [] { return Form1->Button1; }, QAccessible::Button, "Найти", {}},
        {"description", [] { return Form1->Memo1; }, QAccessible::EditableText, "О программе", {}},
        {"credits", [] { return Form1->Memo2; }, QAccessible::EditableText, "Авторы", {}},
        {"editor", [] { return Form2; }, QAccessible::Dialog, "Кварцы", {}},
        {"editor's text",
         [] { return Form2->Memo1; },
         QAccessible::EditableText,
         "Список кварцев",
         {}},
        {"editor's save", [] { return Form2->Button1; }, QAccessible::Button, "Сохранить", {}},
        {"editor's cancel", [] { return Form2->Button2; }, QAccessible::Button, "Отмена", {}},
    };
    return controls;
}

// Everything under `root` in the accessible tree.
QList<QAccessibleInterface*> Descendants(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> found;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            found << child;
            found << Descendants(child);
        }
    }
    return found;
}

// The kinds of the focusable objects under `root` that have no name.
QStringList NamelessFocusable(QAccessibleInterface* root) {
    QStringList nameless;
    for (QAccessibleInterface* node : Descendants(root)) {
        if (node->state().focusable && node->text(QAccessible::Name).trimmed().isEmpty())
            nameless << QString::fromLatin1(
                node->object() ? node->object()->metaObject()->className() : "(item)");
    }
    return nameless;
}

// The notifications under `root`.
QList<QAccessibleInterface*> Notices(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> notices = Descendants(root);
    notices.removeIf(
        [](QAccessibleInterface* node) { return node->role() != QAccessible::Notification; });
    return notices;
}

QStringList RowTexts(QAccessible::Text text) {
    QAccessibleInterface* list = Accessible(Form1->ListBox2);
    QStringList texts;
    for (int row = 0; row < list->childCount(); ++row)
        texts << list->child(row)->text(text);
    return texts;
}

QString Description(QWidget* control) {
    return Accessible(control)->text(QAccessible::Description);
}

// The picture of the menu bar's first title, "Файл".
QImage FileTitle() {
    const QRect title = Form1->MainMenu1->actionGeometry(Form1->N1->menuAction());
    return Form1->MainMenu1->grab(title).toImage();
}

void PressAndReleaseAlt(QWidget* target) {
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasANameARoleAndItsCaption_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(NamedControls().size()); ++i)
            QTest::addRow("%s", NamedControls()[i].what) << i;
    }

    void everyControlHasANameARoleAndItsCaption() {
        QFETCH(int, index);
        const NamedControl& expected = NamedControls()[index];
        ProgramUnderTest program(kList);
        QWidget* control = expected.control();
        QAccessibleInterface* accessible = Accessible(control);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), expected.role);
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(expected.name));
        if (auto* note = qobject_cast<QPlainTextEdit*>(control))
            QCOMPARE(accessible->state().readOnly, note->isReadOnly());
        if (!expected.label)
            return;
        // The caption says whom it labels; a field also says who labels it
        // (Qt's lists keep no relations of their own).
        QLabel* label = expected.label();
        QCOMPARE(Related(label, QAccessible::Labelled), QList<QObject*>({control}));
        if (qobject_cast<QLineEdit*>(control) != nullptr)
            QCOMPARE(Related(control, QAccessible::Label), QList<QObject*>({label}));
    }

    // Whatever the keyboard can reach, in either window, has a name.
    void nothingFocusableIsNameless() {
        ProgramUnderTest program(kList);
        program.Find("465000", "500");
        Form1->N7->trigger();
        for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)})
            QCOMPARE(NamelessFocusable(Accessible(window)), QStringList());
    }

    void resultRowsTellWhatTheyStandFor() {
        ProgramUnderTest program(kList);
        program.Find("465000", "500");
        QCOMPARE(RowTexts(QAccessible::Name),
                 QStringList({QString::fromUtf8("1 Гармоника"), "26690000 / 27155000",
                              "26690120 / 27155000", "26689950 / 27155000",
                              QString::fromUtf8("3 Гармоника"), "27225000 / 9230000"}));
        QCOMPARE(
            RowTexts(QAccessible::Description),
            QStringList({
                QString::fromUtf8("гармоника 1, 3 пары"),
                QString::fromUtf8(
                    "приёмник 26690000 Гц, передатчик 27155000 Гц, гармоника 1, отклонение 0 Гц"),
                QString::fromUtf8("приёмник 26690120 Гц, передатчик 27155000 Гц, гармоника 1, "
                                  "отклонение +120 Гц"),
                QString::fromUtf8("приёмник 26689950 Гц, передатчик 27155000 Гц, гармоника 1, "
                                  "отклонение −50 Гц"),
                QString::fromUtf8("гармоника 3, 1 пара"),
                QString::fromUtf8(
                    "приёмник 27225000 Гц, передатчик 9230000 Гц, гармоника 3, отклонение 0 Гц"),
            }));
        // The crystal list's rows are what they show.
        QAccessibleInterface* crystals = Accessible(Form1->ListBox1);
        QCOMPARE(crystals->child(1)->text(QAccessible::Name), QStringLiteral("9230000"));
        QCOMPARE(crystals->child(1)->text(QAccessible::Description), QString());
    }

    // The result list says how many pairs the search found, and a
    // notification that a screen reader reads at once, wherever the focus
    // is, says it too; a search that stops on a bad field says nothing.
    void theOutcomeOfASearchIsSaid_data() {
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("pairs") << "500" << QString::fromUtf8("найдено пар: 4");
        QTest::newRow("exact") << "0" << QString::fromUtf8("найдено пар: 2");
        QTest::newRow("none") << "-1" << QString::fromUtf8("пары не найдены");
        QTest::newRow("bad field") << "пятьсот" << QString();
    }

    void theOutcomeOfASearchIsSaid() {
        QFETCH(QString, deviation);
        QFETCH(QString, outcome);
        ProgramUnderTest program(kList);
        QCOMPARE(Description(Form1->ListBox2), QString());
        program.Find("465000", "500");
        program.Find("465000", deviation);
        program.TakeErrors();
        QCOMPARE(Description(Form1->ListBox2), outcome);
        const QList<QAccessibleInterface*> notices = Notices(Accessible(Form1));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0]->text(QAccessible::Name), outcome);
        QCOMPARE(notices[0]->state().invisible, outcome.isEmpty());
        QVERIFY(!notices[0]->state().focusable);
        QCOMPARE(Description(Form1->Button1), QString());
    }

    // Space on Find searches and the focus never leaves the button, so a
    // screen reader says nothing else before the outcome.
    void theFocusStaysOnFindThroughTheSearch() {
        ProgramUnderTest program(kList);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->Button1->setFocus();
        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        QTest::keyClick(Form1->Button1, Qt::Key_Space);
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 6);
        QCOMPARE(focusMoves.count(), 0);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    // Save and Print work from their keys exactly while their entries are
    // enabled, and the menu shows the keys.
    void theMenusKeysWorkWhenTheirEntriesDo() {
        ProgramUnderTest program(kList);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        int saveAsked = 0;
        int printAsked = 0;
        Form1->SaveDialog1.ask = [&](QWidget*, const QString&) -> std::optional<QString> {
            ++saveAsked;
            return std::nullopt;
        };
        Form1->PrintDialog1.ask = [&](QWidget*, QPrinter&) {
            ++printAsked;
            return false;
        };
        const auto pressBoth = [] {
            QTest::keySequence(QApplication::focusWidget(), QKeySequence::Save);
            QTest::keySequence(QApplication::focusWidget(), QKeySequence::Print);
        };
        pressBoth();
        QCOMPARE(saveAsked, 0);
        QCOMPARE(printAsked, 0);
        program.Find("465000", "500");
        pressBoth();
        QCOMPARE(saveAsked, 1);
        QCOMPARE(printAsked, 1);

        QAccessibleInterface* file = Accessible(Form1->N1);
        struct Entry {
            int child;
            QKeySequence::StandardKey key;
        };
        for (const Entry& entry : {Entry{0, QKeySequence::Save}, Entry{2, QKeySequence::Print}})
            QCOMPARE(file->child(entry.child)->text(QAccessible::Accelerator),
                     QKeySequence(entry.key).toString(QKeySequence::NativeText));
    }

    // F1 on a result row shows its details, the tooltip that the mouse
    // shows; on a row without one it shows nothing.
    void f1ShowsTheCurrentRowsDetails() {
        ProgramUnderTest program(kList);
        program.Find("465000", "500");
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->ListBox2->setFocus();
        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(5));
        QTest::keyClick(Form1->ListBox2, Qt::Key_F1);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QString::fromUtf8(
                     "3 × 9230000 − 465000 = 27225000 Гц; RX 27225000 Гц; отклонение 0 Гц"));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        Form1->ListBox1->setFocus();
        Form1->ListBox1->setCurrentIndex(Form1->ListBox1Lines->index(0));
        QTest::keyClick(Form1->ListBox1, Qt::Key_F1);
        QVERIFY(!QToolTip::isVisible());
    }

    // Escape does what Отмена does, wherever the focus is in the editor.
    void escapeInTheEditorCancels() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        for (QWidget* (*control)() : {+[]() -> QWidget* { return Form2->Memo1; },
                                      +[]() -> QWidget* { return Form2->Button1; }}) {
            Form1->N7->trigger();
            QVERIFY(QTest::qWaitForWindowActive(Form2));
            ProgramUnderTest::TypeKeys(Form2->Memo1, QStringLiteral("2000\n"));
            control()->setFocus();
            QTest::keyClick(control(), Qt::Key_Escape);
            QVERIFY(!Form2->isVisible());
            QVERIFY(Form1->isVisible());
            QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000\r\n"));
        }
        Form1->N7->trigger();
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n"));
    }

    // Each showing puts the keyboard in the text, whichever button had it.
    void theEditorShowsWithTheKeyboardInItsText() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        Form1->N7->trigger();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(QApplication::focusWidget(), Form2->Memo1);
        QTest::keyClick(Form2->Memo1, Qt::Key_Tab);
        QTest::keyClick(Form2->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form2->Button2);
        QTest::keyClick(Form2->Button2, Qt::Key_Space);
        QVERIFY(!Form2->isVisible());
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->N7->trigger();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(QApplication::focusWidget(), Form2->Memo1);
    }

    // Alt puts the keyboard on the menu bar's first title, which then looks
    // other than before; Escape takes it back to the control it came from.
    void altShowsWhereTheKeyboardIsInTheMenuBar() {
        ProgramUnderTest program(kList);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->Edit1->setFocus();
        const QImage before = FileTitle();
        PressAndReleaseAlt(Form1->Edit1);
        QVERIFY(Form1->MainMenu1->hasFocus());
        QCOMPARE(Form1->MainMenu1->activeAction(), Form1->N1->menuAction());
        QVERIFY(FileTitle() != before);
        QTest::keyClick(Form1->MainMenu1, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(FileTitle(), before);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
