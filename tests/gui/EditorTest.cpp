// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include <QtGlobal>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include "ProcessLimits.h"
#endif

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "LineListModel.h"
#include "ProgramUnderTest.h"

namespace {

// Goes through the same action as the menu bar. The file is loaded only if the editor was hidden;
// on a visible editor the memo stays as it is.
void OpenEditor() {
    Form1->N7->trigger();
    QVERIFY(Form2->isVisible());
}

// Types at the cursor, which is at the start after a load: "abc\n" goes in front of the file's
// first line. Tests that append move the cursor to the end first.
void TypeInMemo(const QString& text) {
    ProgramUnderTest::TypeKeys(Form2->Memo1, text);
}

// Clears by keyboard, as a user would, and not by setting the text.
void ClearMemo() {
    Form2->Memo1->selectAll();
    QTest::keyClick(Form2->Memo1, Qt::Key_Delete);
}

// A real click, so a disabled Save button would do nothing.
void Save() {
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
}

}  // namespace

// Each test starts its own program on the given bytes of Tampel.dat, or on no file for
// std::nullopt, and reaches the windows through Form1 and Form2. Reported errors gather in
// program.errors until TakeErrors() or TakeOneError() removes them, so an expected error must be
// taken before a later check that there are none.
class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void cancelDiscardsEditsAndShowingAgainKeepsThem() {
        ProgramUnderTest program(QByteArray("1000\r\n1490\r\n"));
        OpenEditor();
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n1490\n"));
        // There is a focus widget only while one of the program's windows is active.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(QApplication::focusWidget(), Form2->Memo1);
        Form2->Memo1->moveCursor(QTextCursor::End);
        TypeInMemo("2000");
        OpenEditor();  // already visible: nothing is reloaded
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n1490\n2000"));
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
        OpenEditor();
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n1490\n"));
        // The second way out, closing the window itself, must hide only the editor and leave the
        // file alone, just like Cancel.
        Form2->close();
        QVERIFY(!Form2->isVisible());
        QVERIFY(Form1->isVisible());
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000\r\n1490\r\n"));
    }

    // "file" is what the disk holds before, "saved" what it holds after opening and saving without
    // an edit, and "rows" what the main list then shows.
    void saveWritesCrLfAndRefreshesTheList_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("lf only") << QByteArray("1000\n1490\n") << QByteArray("1000\r\n1490\r\n")
                                 << QStringList{"1000", "1490"};
        QTest::newRow("cr only") << QByteArray("1000\r1490") << QByteArray("1000\r\n1490")
                                 << QStringList{"1000", "1490"};
        // Saving turns every kind of break into CR LF but does not add one after the last line.
        QTest::newRow("no final break") << QByteArray("1000\r\n1490") << QByteArray("1000\r\n1490")
                                        << QStringList{"1000", "1490"};
        // The length is given because a QByteArray made from a plain literal would end at the NUL.
        // What follows the NUL is lost when the text is saved.
        QTest::newRow("nul ends the text") << QByteArray(
                                                  "1000\r\n14\0"
                                                  "90\r\n",
                                                  12)
                                           << QByteArray("1000\r\n14") << QStringList{"1000", "14"};
    }

    void saveWritesCrLfAndRefreshesTheList() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, rows);
        ProgramUnderTest program(file);
        OpenEditor();
        Save();
        QVERIFY(program.errors.isEmpty());
        QVERIFY(!Form2->isVisible());
        QCOMPARE(program.ReadFile("Tampel.dat"), saved);
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines), rows);
    }

    void everyByteSurvivesLoadAndSave() {
        QByteArray all;
        // NUL is left out because it ends the text, and CR and LF because saving turns them into
        // CR LF pairs. That leaves 253 byte values, each of which must come back unchanged from
        // the conversion to text and back.
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all += static_cast<char>(b);
        }
        all += "\r\n";
        ProgramUnderTest program(all);
        program.TakeErrors();  // the list itself does not load
        OpenEditor();
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), all);
    }

    void typedTextIsSavedInTheCodePage() {
        ProgramUnderTest program(QByteArray(""));
        OpenEditor();
        TypeInMemo(QString::fromUtf8("1000 Гц €\n2000 中\n"));
        Save();
        // The bytes are those of Windows-1251: C3 F6 for the two Cyrillic letters and 88 for the
        // euro sign. The Chinese character has no place in that code page and becomes a question
        // mark.
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000 \xC3\xF6 \x88\r\n2000 ?\r\n"));
    }

    void twoEntersGiveAnEmptyLastRow() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        OpenEditor();
        Form2->Memo1->moveCursor(QTextCursor::End);
        TypeInMemo("1490\n\n");
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000\r\n1490\r\n\r\n"));
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines), QStringList({"1000", "1490", ""}));
        // The crystals are reloaded too: the empty line stops the load, and the
        // editor stays open so that it can be mended.
        const auto errors = program.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text, QStringLiteral("'' is not a valid integer value."));
        QVERIFY(Form2->isVisible());
        // With both values 0 each crystal pairs with itself, since 1000 - 1000 = 0. The result
        // shows that the two crystals before the empty line were loaded and are in use.
        program.Find("0", "0");
        QCOMPARE(
            ProgramUnderTest::Results(),
            QStringList({QString::fromUtf8("         1 Гармоника"), "1000 / 1000", "1490 / 1490"}));
    }

    // The main window's failed reload is shown without unwinding through
    // the signal, which would skip the receivers after it.
    void aSavedListThatDoesNotLoadReachesEveryReceiver() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        int heard = 0;
        // Counts the signal in a receiver of its own, which is connected after the program has
        // been built.
        QObject::connect(Form2, &TForm2::CrystalListSaved, [&heard] { ++heard; });
        OpenEditor();
        TypeInMemo("abc\n");
        Save();
        QCOMPARE(heard, 1);
        QCOMPARE(program.TakeOneError(), QStringLiteral("'abc' is not a valid integer value."));
        QVERIFY(Form2->isVisible());
        // The file is written before the crystals are reloaded, so a list that does not load is on
        // the disk all the same, and the main list shows its lines as plain text.
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("abc\r\n1000\r\n"));
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines), QStringList({"abc", "1000"}));
    }

    void anEmptyMemoSavesAnEmptyFile() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        OpenEditor();
        ClearMemo();
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray());
        // An empty file must give no rows at all, not a single blank one.
        QCOMPARE(Form1->ListBox1Lines->rowCount(), 0);
        program.Find("500", "10");
        QCOMPARE(Form1->ListBox2Lines->rowCount(), 0);
    }

    void aMissingFileIsCreatedBySaving() {
        ProgramUnderTest program(std::nullopt);
        // Takes away what was reported at the start without a file, so that the count below covers
        // only the opening of the editor.
        program.TakeErrors();
        // Marks the memo, to show that a load that fails leaves its text alone. The editor is then
        // hidden, because only a hidden one loads the file when it is shown.
        Form2->Memo1->setPlainText("left over");
        Form2->hide();
        Form1->N7->trigger();
        const auto errors = program.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text, QStringLiteral("Cannot open file Tampel.dat."));
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("left over"));
        ClearMemo();
        TypeInMemo("1000\n1490\n2000\n");
        // Unlike after a read error, Save stays on when the file is missing; this is how the file
        // comes into being.
        Save();
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(program.ReadFile("Tampel.dat"), Fixture("worked-example.dat"));
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines),
                 QStringList({"1000", "1490", "2000"}));
    }

    void theSearchPairsTheSavedList() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        // The search values are typed before the list is edited, so they must survive the editor's
        // opening and saving.
        ProgramUnderTest::Type(Form1->Edit1, "500");
        ProgramUnderTest::Type(Form1->Edit2, "10");
        OpenEditor();
        ClearMemo();
        TypeInMemo("1000\n1490\n");
        Save();
        program.ClickFind();
        // 1490 - 1000 = 490 and 2 x 1000 - 1490 = 510 are both exactly 10 away from 500, so the
        // tolerance includes its limits. A row with 2000 would show that the old list was still
        // being searched.
        QCOMPARE(ProgramUnderTest::Results(),
                 QStringList({QString::fromUtf8("         1 Гармоника"), "1000 / 1490",
                              QString::fromUtf8("         2 Гармоника"), "1490 / 1000"}));
    }

#if defined(Q_OS_UNIX)
    // Faults that POSIX can make real: a file that cannot be read, no free
    // descriptor, a file-size limit.

    // After a failed read the memo holds an older text, which Save must not
    // write over the file; Save comes back when the file loads again.
    void aReadErrorTurnsSaveOffUntilTheFileLoads() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        // Opens and cancels once, so that the memo holds the text of a good load before the file
        // is made unreadable.
        OpenEditor();
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        // The program's own memory: a regular file whose first read fails.
        QVERIFY(QFile::remove(program.Path("Tampel.dat")));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), program.Path("Tampel.dat")));
        OpenEditor();
        QCOMPARE(program.TakeOneError(), QStringLiteral("Stream read error."));
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n"));
        QVERIFY(!Form2->Button1->isEnabled());

        // The editor must be hidden first, since showing it while visible loads nothing.
        Form2->hide();
        // The link has to go before the new file is written, or the writing would follow it to the
        // process's memory.
        QVERIFY(QFile::remove(program.Path("Tampel.dat")));
        program.WriteFile("Tampel.dat", "1490\r\n");
        OpenEditor();
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1490\n"));
        QVERIFY(Form2->Button1->isEnabled());
    }

    void aSaveThatCannotCreateKeepsTheOldFile() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        OpenEditor();
        ClearMemo();
        TypeInMemo("7\n");
        {
            // The guard needs a name to live until the end of the block. The block ends right
            // after Save, because ReadFile() below needs to open a file again.
            const auto noMoreFiles = NoFileCanBeOpened();
            Save();
        }
        const auto errors = program.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text, QStringLiteral("Cannot create file Tampel.dat."));
        QCOMPARE(program.ReadFile("Tampel.dat"), Fixture("worked-example.dat"));
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("7\n"));
        // The main list is not refreshed after a failed save: it still has the three old rows, not
        // the single new one.
        QCOMPARE(Form1->ListBox1Lines->rowCount(), 3);
    }

    void aSaveThatCannotWriteKeepsTheOldFile() {
        ProgramUnderTest program(Fixture("worked-example.dat"));
        OpenEditor();
        Form2->Memo1->moveCursor(QTextCursor::End);
        TypeInMemo("2500\n3000\n");
        {
            // The program lives on past the limit: it ignores the signal.
            LoweredLimit smallFiles(RLIMIT_FSIZE, 8);
            Save();
        }
        const auto errors = program.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text, QStringLiteral("Stream write error."));
        QCOMPARE(program.ReadFile("Tampel.dat"), Fixture("worked-example.dat"));
        // Hidden files are listed too, so a partly written file left beside the old one would be
        // found.
        QCOMPARE(QDir(program.Path(".")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Tampel.dat"}));
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n1490\n2000\n2500\n3000\n"));
        QCOMPARE(ProgramUnderTest::Rows(*Form1->ListBox1Lines),
                 QStringList({"1000", "1490", "2000"}));
    }
#endif
};

// Supplies the QApplication that the forms and simulated keys and clicks depend on.
QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
