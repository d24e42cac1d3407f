// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The crystal and result lists behave as list boxes: rows 13 pixels high
// from the top of the box, one selected row, keyboard, mouse and wheel, and
// every row reachable by assistive technology, up to the largest search.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

#include "LineListModel.h"
#include "LineListView.h"
#include "ProgramUnderTest.h"

namespace {

// Three crystals that pair with each other at every harmonic: 11 headers and
// 99 pairs, 110 rows.
void FindEveryPair(ProgramUnderTest& program) {
    // Each harmonic gives one header and 3 x 3 pairs, as a crystal also pairs with itself: 11 x (1
    // + 9) = 110 rows.
    program.Find("0", "100000");
    QCOMPARE(Form1->ListBox2Lines->rowCount(), 110);
}

// Gives -1 when the list has no current row, since an invalid index has that row number.
int CurrentRow() {
    return Form1->ListBox2->currentIndex().row();
}

// The current row lies whole inside the list's viewport.
bool CurrentRowIsShown() {
    // visualRect() is in viewport coordinates, so it is held against the viewport's own rect(). A
    // row cut by an edge does not count as shown.
    const QRect row = Form1->ListBox2->visualRect(Form1->ListBox2->currentIndex());
    return Form1->ListBox2->viewport()->rect().contains(row);
}

}  // namespace

class ResultListTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAreThirteenPixelsHighFromTheTopOfTheBox() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        for (LineListView* list : {Form1->ListBox1, Form1->ListBox2}) {
            QWidget* viewport = list->viewport();
            // No header or other strip above the rows: the rows fill the box's frame.
            QCOMPARE(viewport->geometry(), list->contentsRect());
            QCOMPARE(list->visualRect(list->model()->index(0, 0)),
                     QRect(0, 0, viewport->width(), 13));
            // Two rows of 13 pixels lie above row 2, so it starts at 26.
            QCOMPARE(list->visualRect(list->model()->index(2, 0)),
                     QRect(0, 26, viewport->width(), 13));
            QCOMPARE(list->indexAt(QPoint(5, 27)).row(), 2);
            // Rows count from 0, so 13 times their number is the first pixel line below the last
            // row. It must hit nothing.
            QVERIFY(!list->indexAt(QPoint(5, 13 * list->model()->rowCount())).isValid());
        }
        // Position and size are relative to the parent widget; the row counts expected in the key
        // tests depend on the height of 305.
        QCOMPARE(Form1->ListBox1->geometry(), QRect(8, 16, 121, 305));
        QCOMPARE(Form1->ListBox2->geometry(), QRect(136, 16, 129, 305));
    }

    void theSelectedRowIsDrawnInTheHighlight() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        QWidget* viewport = Form1->ListBox2->viewport();
        // y is 19, inside row 1, which covers 13 to 25.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 13 + 6));
        const QImage drawn = viewport->grab().toImage();
        const QPalette colours = Form1->ListBox2->palette();
        // Right of the text, on the rows' middle lines; the style may shade
        // the highlight a little.
        const int x = viewport->width() - 4;
        const QColor selected = drawn.pixelColor(x, 13 + 6);
        const QColor highlight = colours.color(QPalette::Highlight);
        // The differences of red, green and blue are added up, and a sum of up to 6 passes: 2 off
        // in each channel is still the highlight.
        QVERIFY2(std::abs(selected.red() - highlight.red()) +
                         std::abs(selected.green() - highlight.green()) +
                         std::abs(selected.blue() - highlight.blue()) <=
                     6,
                 qPrintable(selected.name()));
        // The rows above and below the selected one must keep the plain background exactly, which
        // shows that the highlight stays within its row.
        QCOMPARE(drawn.pixelColor(x, 6), colours.color(QPalette::Base));
        QCOMPARE(drawn.pixelColor(x, 26 + 6), colours.color(QPalette::Base));
    }

    // The row that the box's height cuts is not drawn, not even when it is
    // selected: the box shows whole rows at every scale.
    void onlyWholeRowsAreDrawn() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        FindEveryPair(program);
        QWidget* viewport = Form1->ListBox2->viewport();
        // Rows 0 to whole - 1 fit, so the number whole is also the index of the cut row. For 305
        // pixels that is 23: the whole rows take 299 and 6 are left over.
        const int whole = viewport->height() / 13;
        // Without a cut row the loop below would have no pixel line to check and would pass for
        // nothing.
        QVERIFY2(viewport->height() > whole * 13, "the box's height is whole rows already");
        // Selects through the selection model without making the row current, because a change of
        // the current row would scroll it into view and it would no longer be the cut one.
        Form1->ListBox2->selectionModel()->select(Form1->ListBox2Lines->index(whole),
                                                  QItemSelectionModel::ClearAndSelect);
        const QImage drawn = viewport->grab().toImage();
        const QColor base = Form1->ListBox2->palette().color(QPalette::Base);
        // Takes each left-over pixel line near the right edge, where a drawn selection would show
        // the highlight.
        for (int y = whole * 13; y < viewport->height(); ++y)
            QCOMPARE(drawn.pixelColor(viewport->width() - 4, y), base);
    }

    void aClickSelectsOneRow() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        QWidget* viewport = Form1->ListBox2->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 2 * 13 + 6));
        QCOMPARE(CurrentRow(), 2);
        // This second click must replace the first selection, so exactly one selected row is
        // expected afterwards.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 4 * 13 + 6));
        const QModelIndexList selected = Form1->ListBox2->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), 4);
        QCOMPARE(selected[0].data().toString(), QStringLiteral("1490 / 1000"));
        // Below the last row nothing is hit, and the selection stays.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 10 * 13 + 6));
        QCOMPARE(CurrentRow(), 4);
    }

    // Each entry is a starting row, a key and the row expected after one press, in a list of 110
    // rows numbered 0 to 109.
    void keysMoveTheCurrentRowAndKeepItShown_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // 305 pixels hold 23 whole rows; a page moves by one row less.
        QTest::newRow("down") << 5 << int(Qt::Key_Down) << 6;
        QTest::newRow("up") << 5 << int(Qt::Key_Up) << 4;
        QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("right as down") << 5 << int(Qt::Key_Right) << 6;
        QTest::newRow("left as up") << 5 << int(Qt::Key_Left) << 4;
        // 23 whole rows less one make a page of 22, so row 0 leads to 22.
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 22;
        // 100 + 22 would be 122, past the end, so the move stops at the last row, 109.
        QTest::newRow("page down at the end") << 100 << int(Qt::Key_PageDown) << 109;
        // 60 - 22 = 38.
        QTest::newRow("page up") << 60 << int(Qt::Key_PageUp) << 38;
        QTest::newRow("home") << 60 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 3 << int(Qt::Key_End) << 109;
        QTest::newRow("down at the end") << 109 << int(Qt::Key_Down) << 109;
    }

    void keysMoveTheCurrentRowAndKeepItShown() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        ProgramUnderTest program(Fixture("worked-example.dat"));
        FindEveryPair(program);
        Form1->ListBox2->setFocus();
        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(from));
        QTest::keyClick(Form1->ListBox2, Qt::Key(key));
        QCOMPARE(CurrentRow(), to);
        QVERIFY(CurrentRowIsShown());
        // The selection has to follow the current row: moving only the current row, or adding to
        // the selection, fails here.
        const QModelIndexList selected = Form1->ListBox2->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), to);
    }

    void theWheelScrollsByRows() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        FindEveryPair(program);
        QWidget* viewport = Form1->ListBox2->viewport();
        const QPoint at(20, 20);
        // An angle delta of 120 is one notch of a common wheel, and the minus sign turns it
        // towards the user, which scrolls down.
        QWheelEvent notchDown(at, viewport->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &notchDown);
        // The expected step is read from the application's setting, as it can differ between
        // systems. With 3 lines a notch, row 3 is at the top after one notch and row 6 after two.
        const int rows = QApplication::wheelScrollLines();
        QCOMPARE(Form1->ListBox2->indexAt(QPoint(5, 0)).row(), rows);
        // The top row must start exactly at 0: scrolling goes by whole rows and leaves no part of
        // a row above.
        QCOMPARE(Form1->ListBox2->visualRect(Form1->ListBox2Lines->index(rows)).top(), 0);
        QApplication::sendEvent(viewport, &notchDown);
        QCOMPARE(Form1->ListBox2->indexAt(QPoint(5, 0)).row(), 2 * rows);
    }

    void everyRowIsAnAccessibleListItem() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        FindEveryPair(program);
        // Makes row 2 the selected one, so the loop below can check the selected state both ways.
        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(2));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Form1->ListBox2);
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 110);
        const QStringList rows = ProgramUnderTest::Results();
        for (int row = 0; row < 110; ++row) {
            // Child numbers equal row numbers, with no extra child for a header or a corner.
            QAccessibleInterface* item = list->child(row);
            QVERIFY(item != nullptr);
            QCOMPARE(item->role(), QAccessible::ListItem);
            // A header's leading blanks are not read out.
            QCOMPARE(item->text(QAccessible::Name), rows[row].trimmed());
            QCOMPARE(item->state().selected, row == 2);
        }
        QCOMPARE(list->tableInterface()->rowCount(), 110);
        // A row out of view says so; a row in view has its place on screen.
        QVERIFY(list->child(100)->state().invisible);
        // Accessible rectangles are in screen coordinates, so the expected corner is mapped from
        // the viewport. The list is still scrolled to its top, which puts row 2 at 26.
        const QRect third = list->child(2)->rect();
        QCOMPARE(third.topLeft(), Form1->ListBox2->viewport()->mapToGlobal(QPoint(0, 26)));
        QCOMPARE(third.height(), 13);
    }

    void theLargestSearchScrollsToItsLastRow() {
        ProgramUnderTest program(CloseCrystals(300));
        program.Find("465000", "500000");
        // 300 crystals make 300 x 300 = 90000 pairs at each of 11 harmonics, and with a header
        // each that is 11 x 90001 = 990011 rows.
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 990011);
        Form1->ListBox2->setFocus();
        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(0));
        QTest::keyClick(Form1->ListBox2, Qt::Key_End);
        QCOMPARE(CurrentRow(), 990010);
        QVERIFY(CurrentRowIsShown());
        // The crystals run from 1000 to 1299, and the last row pairs the last one with itself.
        QCOMPARE(Form1->ListBox2->currentIndex().data().toString(), QStringLiteral("1299 / 1299"));
        QTest::keyClick(Form1->ListBox2, Qt::Key_PageUp);
        // A page is 22 rows here too, which leads to row 989988.
        QCOMPARE(CurrentRow(), 990010 - 22);
        QVERIFY(CurrentRowIsShown());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Form1->ListBox2);
        QCOMPARE(list->childCount(), 990011);
        // Asks for the last child by its number alone, without walking through the rows before it.
        QCOMPARE(list->child(990010)->text(QAccessible::Name), QStringLiteral("1299 / 1299"));
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs the private slots as tests. The
// moc file is included after it because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(ResultListTest)
#include "ResultListTest.moc"
