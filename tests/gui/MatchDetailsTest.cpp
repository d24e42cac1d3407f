// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The result list's tooltips and context menu: each match in full, and the
// result copied for a spreadsheet.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "CsvReader.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "ProgramUnderTest.h"

namespace {

// At IF 465000 and D 500: harmonic 1 pairs 27155000 with three receivers,
// 0, +120 and -50 Hz off; harmonic 3 pairs 9230000 with 27225000.
const QByteArray kList = "27225000\r\n9230000\r\n27155000\r\n26690000\r\n26690120\r\n26689950\r\n";

QPoint RowCentre(int row) {
    return Form1->ListBox2->visualRect(Form1->ListBox2Lines->index(row)).center();
}

// Opens the result list's context menu over `row` as a right click does,
// and clicks the entry `entry` in it; returns the entries with their state.
QStringList ChooseFromContextMenu(int row, const QString& entry) {
    QWidget* viewport = Form1->ListBox2->viewport();
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            entries << action->text() + (action->isEnabled() ? "" : " (disabled)");
            if (action->text() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowCentre(row),
                            viewport->mapToGlobal(RowCentre(row)));
    QApplication::sendEvent(viewport, &event);
    return entries;
}

}  // namespace

class MatchDetailsTest : public QObject {
    Q_OBJECT

private slots:
    void toolTipsTellEachMatchInFull() {
        ProgramUnderTest program(kList);
        program.Find("465000", "500");
        const QStringList expected = {
            QString::fromUtf8("Гармоника 1: 3 пары"),
            QString::fromUtf8(
                "1 × 27155000 − 465000 = 26690000 Гц; RX 26690000 Гц; отклонение 0 Гц"),
            QString::fromUtf8(
                "1 × 27155000 − 465000 = 26690000 Гц; RX 26690120 Гц; отклонение +120 Гц"),
            QString::fromUtf8(
                "1 × 27155000 − 465000 = 26690000 Гц; RX 26689950 Гц; отклонение -50 Гц"),
            QString::fromUtf8("Гармоника 3: 1 пара"),
            QString::fromUtf8(
                "3 × 9230000 − 465000 = 27225000 Гц; RX 27225000 Гц; отклонение 0 Гц"),
        };
        QCOMPARE(Form1->ListBox2Lines->rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(Form1->ListBox2Lines->index(row).data(Qt::ToolTipRole).toString(),
                     expected[row]);

        // Hovering shows it.
        QWidget* viewport = Form1->ListBox2->viewport();
        QHelpEvent hover(QEvent::ToolTip, RowCentre(5), viewport->mapToGlobal(RowCentre(5)));
        QApplication::sendEvent(viewport, &hover);
        QTRY_COMPARE(QToolTip::text(), expected[5]);
        QToolTip::hideText();

        // The rows tell the search that made them, not what the fields hold
        // since; a negative IF is added.
        ProgramUnderTest::Type(Form1->Edit1, "1");
        QCOMPARE(Form1->ListBox2Lines->index(2).data(Qt::ToolTipRole).toString(), expected[2]);
        program.Find("-8765000", "0");
        QCOMPARE(ProgramUnderTest::Results(),
                 QStringList({QString::fromUtf8("         2 Гармоника"), "27225000 / 9230000"}));
        QCOMPARE(Form1->ListBox2Lines->index(1).data(Qt::ToolTipRole).toString(),
                 QString::fromUtf8(
                     "2 × 9230000 + 8765000 = 27225000 Гц; RX 27225000 Гц; отклонение 0 Гц"));
        // The crystal list has no tooltips.
        QVERIFY(Form1->ListBox1Lines->index(0).data(Qt::ToolTipRole).isNull());
    }

    void contextMenuCopiesTheRowOrTheWholeResultAsCsv() {
        ProgramUnderTest program(kList);
        program.Find("465000", "500");
        const QString copy = QString::fromUtf8("Копировать");
        const QString copyAll = QString::fromUtf8("Копировать всё как CSV");

        // Without a current row there is nothing to copy but the whole.
        QApplication::clipboard()->setText("before");
        QCOMPARE(ChooseFromContextMenu(2, copy), QStringList({copy + " (disabled)", copyAll}));
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));

        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(2));
        QCOMPARE(ChooseFromContextMenu(2, copy), QStringList({copy, copyAll}));
        QCOMPARE(QApplication::clipboard()->text(), QString("26690120 / 27155000"));

        ChooseFromContextMenu(0, copyAll);
        const QByteArray csv = QApplication::clipboard()->text().toUtf8();
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/csv"), csv);
        QCOMPARE(
            tampel::test::ReadCsv(csv.toStdString()),
            (std::vector<std::vector<std::string>>{{"harmonic", "rx_hz", "tx_hz", "deviation_hz"},
                                                   {"1", "26690000", "27155000", "0"},
                                                   {"1", "26690120", "27155000", "120"},
                                                   {"1", "26689950", "27155000", "-50"},
                                                   {"3", "27225000", "9230000", "0"}}));

        // A search without matches copies the header alone.
        program.Find("465000", "-1");
        ChooseFromContextMenu(0, copyAll);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("harmonic,rx_hz,tx_hz,deviation_hz\r\n"));
    }
};

QTEST_MAIN(MatchDetailsTest)
#include "MatchDetailsTest.moc"
