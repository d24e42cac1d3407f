// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include <QPlainTextEdit>
#include "ApplicationTitle.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "ProgramUnderTest.h"
#include "Tampel.xpm"

namespace {

// While it lives, notes whether the application was asked to quit.
class QuitWatcher : public QObject {
public:
    // A filter on the application object sees the events of every object in its thread, not just
    // its own, so the filter below has to compare `watched`.
    QuitWatcher() { qApp->installEventFilter(this); }
    ~QuitWatcher() override { qApp->removeEventFilter(this); }
    bool Asked() const { return asked_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The flag sticks: once a quit event has reached the application, later events cannot
        // clear it.
        asked_ = asked_ || (watched == qApp && event->type() == QEvent::Quit);
        // Returning false lets the event go on, so watching a quit does not stop it from ending
        // the loop.
        return false;
    }

    bool asked_ = false;
};

// Runs the event loop, does `action` in it, and returns the loop's exit
// code: 0 when a quit request that the action made ends it, `otherwise`
// when the events posted until the action was done are all handled and
// none asked to quit.
int LoopExitCode(const std::function<void()>& action, int otherwise) {
    QuitWatcher quit;
    // Queued, so that the action runs inside exec(): a quit asked for before the loop starts would
    // have no loop to end.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            action();
            // Posted only after the action has run, so it takes its place behind the events which
            // the action itself posted, a quit request among them.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    // After a quit request this must stay silent, as a later exit() could put
                    // `otherwise` in place of the 0 that the quit gives.
                    if (!quit.Asked())
                        QCoreApplication::exit(otherwise);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    // Closing the windows on the way out posts one more quit request.
    QCoreApplication::processEvents();
    // The leftover request is used up by now, so a second call in the same test does not end on
    // it.
    return code;
}

}  // namespace

// Qt Test runs the private slots one by one in the order declared. Each window test builds its own
// ProgramUnderTest first and then works on the global forms; only the title test needs no program,
// and takes its rows from the slot of the same name ending in _data.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheCrystalList() {
        ProgramUnderTest program(QByteArray("27155000\r\n $1F\r\n26690000\r\n"));
        QVERIFY(program.errors.isEmpty());
        // Rows keep the file's text, not a number made from it: the leading space and the $ are
        // still there.
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines),
                 QStringList({"27155000", " $1F", "26690000"}));
        QCOMPARE(Form1->windowTitle(), QString::fromUtf8("Тампел"));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("465000"));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("500"));
        QVERIFY(!Form1->N2->isEnabled());
        QVERIFY(!Form1->N4->isEnabled());
        QVERIFY(Form1->N7->isEnabled());
        QCOMPARE(Form1->centralWidget()->size(), QSize(424, 328));
        QVERIFY(!Form2->isVisible());
    }

    void startsWithoutAFile() {
        // nullopt starts the program with no crystal file; the path supplies the title that the
        // error box must carry.
        ProgramUnderTest program(std::nullopt, QStringLiteral("/opt/radio/SELECT.V2.EXE"));
        QCOMPARE(program.errors.size(), 1);
        QCOMPARE(program.errors[0].text, QStringLiteral("File not found."));
        QCOMPARE(program.errors[0].title, QStringLiteral("Select"));
        // The error comes up before the main window does, and the window still opens afterwards
        // with an empty list and the usual field values.
        QVERIFY(!program.errors[0].mainWindowVisible);
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->ListBox1Lines->rowCount(), 0);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("465000"));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("500"));
        QVERIFY(!Form1->N2->isEnabled());
        QVERIFY(!Form1->N4->isEnabled());
    }

    void startUpGivesTheIconAndClosingTheMainWindowEndsTheProgram() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        // The editor starts hidden, and windowHandle() is null for a widget that has no native
        // window yet, so it is opened before the icons are read.
        Form1->N7->trigger();
        // What each window hands the window system is the program's picture.
        const QImage picture = QImage(tampel_icon).convertToFormat(QImage::Format_ARGB32);
        for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)}) {
            const QIcon shown = window->windowHandle()->icon();
            QCOMPARE(shown.availableSizes(), QList<QSize>({QSize(32, 32)}));
            // Both pictures are brought to one pixel format, so that the comparison is about the
            // pixels alone.
            QCOMPARE(shown.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                     picture);
        }
        // The editor is still open here, so closing the main window alone has to end the loop; 99
        // would mean that nothing asked to quit.
        QCOMPARE(LoopExitCode([] { Form1->close(); }, 99), 0);
        QVERIFY(!Form1->isVisible());
    }

    void startsWithABadThirdLine() {
        ProgramUnderTest program(QByteArray("1000\r\n1490\r\nabc\r\n2000\r\n"));
        QCOMPARE(program.errors.size(), 1);
        QCOMPARE(program.errors[0].text, QStringLiteral("'abc' is not a valid integer value."));
        // Loading ends at the bad line: the valid 2000 after it is not in the list either.
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines), QStringList({"1000", "1490"}));
        // Only the lines that loaded are paired: no 0 Hz crystal for the bad line,
        // which would pair with itself here.
        program.Find("0", "0");
        // With 0 and 0 a crystal matches itself at harmonic 1. Had 2000 been loaded, 2 × 1000 − 0
        // = 2000 would have added a second harmonic.
        QCOMPARE(
            ProgramUnderTest::Results(),
            QStringList({QString::fromUtf8("         1 Гармоника"), "1000 / 1000", "1490 / 1490"}));
    }

    void findsTheWorkedExample() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        QVERIFY(program.errors.isEmpty());
        // The left number is compared with harmonic × right − 500. 1490 − 500 = 990 is 10 below
        // 1000, 2000 − 500 = 1500 is 10 above 1490, and so is 2 × 1000 − 500. All three lie
        // exactly on the limit of 10, which therefore counts as a match, while 9 finds none.
        QCOMPARE(
            ProgramUnderTest::Results(),
            QStringList({QString::fromUtf8("         1 Гармоника"), "1000 / 1490", "1490 / 2000",
                         QString::fromUtf8("         2 Гармоника"), "1490 / 1000"}));
        QCOMPARE(QByteArray(Form1->Memo3.Text().data(), Form1->Memo3.Text().size()),
                 Fixture("worked-example.tmv"));
        QVERIFY(Form1->Button1->isEnabled());
        QVERIFY(Form1->N2->isEnabled());
        QVERIFY(Form1->N4->isEnabled());

        // D = 9: nothing, and Save and Print stay enabled.
        ProgramUnderTest::Type(Form1->Edit2, "9");
        program.ClickFind();
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 0);
        QVERIFY(Form1->N2->isEnabled());
    }

    void aBadFieldEmptiesTheResults() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        // Two headings and three matches; checked first so that the empty list below is known to
        // come from the failed search.
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 5);

        program.Find("5OO ", "also bad");
        const auto errors = program.TakeErrors();
        QCOMPARE(errors.size(), 1);  // the second field is not looked at
        // The message quotes the field as typed, with the letters O and the trailing space.
        QCOMPARE(errors[0].text, QStringLiteral("'5OO ' is not a valid integer value."));
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 0);
        QCOMPARE(Form1->Memo3.Count(), 0u);
        // The failed search empties the results but leaves N2 and N4 as the earlier good search
        // set them.
        QVERIFY(Form1->Button1->isEnabled());
        QVERIFY(Form1->N2->isEnabled());
        QVERIFY(Form1->N4->isEnabled());

        // Only the first field is put right, so this search gets as far as the second, which still
        // holds the bad text.
        ProgramUnderTest::Type(Form1->Edit1, "500");
        program.ClickFind();
        QCOMPARE(program.TakeOneError(),
                 QStringLiteral("'also bad' is not a valid integer value."));
    }

    void aFailedFirstSearchLeavesSaveAndPrintDisabled() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        // The first field keeps its valid starting value, so the error can only come from this
        // one.
        ProgramUnderTest::Type(Form1->Edit2, QString::fromUtf8("пятьсот"));
        program.ClickFind();
        QCOMPARE(program.TakeOneError(),
                 QString::fromUtf8("'пятьсот' is not a valid integer value."));
        QVERIFY(Form1->Button1->isEnabled());
        QVERIFY(!Form1->N2->isEnabled());
        QVERIFY(!Form1->N4->isEnabled());
    }

    void tabFollowsTheDesignedOrder() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        // Keyboard focus needs an active window; without the wait focusWidget() could still be
        // null.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), Form1->ListBox1);
        const QList<QWidget*> order = {Form1->ListBox2, Form1->Edit1, Form1->Button1,
                                       Form1->Edit2,    Form1->Memo1, Form1->Memo2};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void findKeepsTheFocusOnTheButton() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->Button1->setFocus();
        QTest::keyClick(Form1->Button1, Qt::Key_Space);
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 0);  // 465000 Hz pairs nothing here
        // A search that ends without an error enables N2 even when it finds no pair.
        QVERIFY(Form1->N2->isEnabled());
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    void crystalsShowsTheEditor() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        Form1->N7->trigger();
        QVERIFY(Form2->isVisible());
        // A second trigger must leave the open editor open, not toggle it.
        Form1->N7->trigger();
        QVERIFY(Form2->isVisible());
        QVERIFY(Form1->isVisible());
    }

    void exitAndTheCloseBoxEndTheProgram() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        // Application-wide setting: with Qt's own last-window rule off, a quit seen below has to
        // come from the program itself.
        QApplication::setQuitOnLastWindowClosed(false);
        const auto exit = [] {
            Form1->N7->trigger();
            Form1->N6->trigger();
        };
        QCOMPARE(LoopExitCode(exit, 1), 0);
        Form1->show();  // the quit closed the windows; open them for the next check
        const auto closeTheEditor = [] {
            Form1->N7->trigger();
            Form2->close();
        };
        QCOMPARE(LoopExitCode(closeTheEditor, 1), 1);  // closing the editor only hides it
        QVERIFY(Form1->isVisible());
        QCOMPARE(LoopExitCode([] { Form1->close(); }, 1), 0);
    }

    void minimisingTakesTheEditorAlong() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        Form1->N7->trigger();
        Form1->showMinimized();
        // Window states change through events, so the check is repeated while the loop runs
        // instead of made once.
        QTRY_VERIFY(Form2->isMinimized());
        Form1->showNormal();
        QTRY_VERIFY(!Form2->isMinimized());
        QVERIFY(Form2->isVisible());
    }

    void ctrlCCopiesTheCurrentRow() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        Form1->ListBox2->setFocus();
        // Row 2 is the last match of harmonic 1, so Down lands on row 3, the heading of harmonic
        // 2. Headings can thus be current, and are copied with their leading spaces.
        Form1->ListBox2->setCurrentIndex(Form1->ListBox2Lines->index(2));
        QTest::keyClick(Form1->ListBox2, Qt::Key_Down);
        QCOMPARE(Form1->ListBox2->currentIndex().row(), 3);
        QTest::keyClick(Form1->ListBox2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("         2 Гармоника"));
    }

    void titleComesFromTheProgramFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Backslashes separate folders whatever the platform. The name ends at its first dot, and
        // letters after the first become lower case: SELECT.V2.EXE gives Select.
        QTest::newRow("dotted") << "C:\\Radio\\SELECT.V2.EXE"
                                << "Select";
        // The first letter stays as it is and is not made a capital.
        QTest::newRow("lower") << "c:\\radio\\pairs.exe"
                               << "pairs";
        QTest::newRow("unix") << "/usr/local/bin/TAMPEL"
                              << "Tampel";
        QTest::newRow("cyrillic") << QString::fromUtf8("/opt/ТАМПЕЛ.bin")
                                  << QString::fromUtf8("Тампел");
        // A name of 300 letters is cut to 254.
        QTest::newRow("long") << "/" + QString(300, 'a') << QString(254, 'a');
    }

    void titleComesFromTheProgramFile() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
};

// Supplies main() with the application object that qApp and the widgets need. The .moc include has
// to follow the class, since Q_OBJECT stands in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
