// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// What no crystal list file and no text can do to the windows: hold up the
// start-up, or grow the editor past what the crystal list may hold.
#include <QtGlobal>
#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "CrystalList.h"
#include "LineListModel.h"
#include "ProgramUnderTest.h"

namespace {

constexpr int kCapacity = 65536;
const QString kOverCapacity = QStringLiteral("Text exceeds memo capacity.");

// A list of numbers, CR LF after each line but the last, of exactly size bytes.
QByteArray Numbers(int size) {
    QByteArray bytes;
    while (bytes.size() + 9 <= size)
        bytes += "1000000\r\n";
    return bytes + QByteArray(size - bytes.size(), '7');
}

void OpenEditor() {
    Form1->N7->trigger();
    QVERIFY(Form2->isVisible());
}

void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Form2->Memo1, Qt::Key_V, Qt::ControlModifier);
}

void Save() {
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
}

QStringList ErrorTexts(ProgramUnderTest& program) {
    QStringList texts;
    for (const auto& error : program.TakeErrors())
        texts << error.text;
    return texts;
}

}  // namespace

class BoundedInputTest : public QObject {
    Q_OBJECT

private slots:
#if defined(Q_OS_UNIX)
    void aFifoWithoutWriterHoldsNothingUp() {
        ProgramUnderTest program([] {
            if (mkfifo("Tampel.dat", 0600) != 0)
                qFatal("cannot make a FIFO");
        });
        QVERIFY(Form1->isVisible());
        QCOMPARE(ErrorTexts(program), QStringList{"The crystal list is not a regular file."});
        QCOMPARE(Form1->ListBox1Lines->rowCount(), 0);
        OpenEditor();
        QCOMPARE(ErrorTexts(program), QStringList{"Cannot open file Tampel.dat."});
    }
#endif

    void theEditorLoadsUpToItsCapacity_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("numbers at capacity") << Numbers(kCapacity) << true << Numbers(kCapacity);
        QTest::newRow("numbers one byte over") << Numbers(kCapacity + 1) << false << QByteArray();
        QTest::newRow("line feeds at capacity")
            << QByteArray(kCapacity / 2, '\n') << true
            << QByteArray(kCapacity / 2, '\n').replace("\n", "\r\n");
        QTest::newRow("line feeds over")
            << QByteArray(kCapacity / 2 + 1, '\n') << false << QByteArray();
        QTest::newRow("one line over") << QByteArray(kCapacity + 1, 'x') << false << QByteArray();
        QTest::newRow("cut at a NUL first") << QByteArray("1000\r\n", 6) + QByteArray(1 << 20, '\0')
                                            << true << QByteArray("1000\r\n");
    }

    void theEditorLoadsUpToItsCapacity() {
        QFETCH(QByteArray, file);
        QFETCH(bool, fits);
        QFETCH(QByteArray, saved);
        ProgramUnderTest program(file);
        program.TakeErrors();
        OpenEditor();
        QCOMPARE(Form2->Button1->isEnabled(), fits);
        if (fits) {
            QVERIFY(program.errors.isEmpty());
            Save();
            QCOMPARE(program.ReadFile("Tampel.dat"), saved);
            return;
        }
        // Nothing of the file is shown, and nothing can replace it.
        QCOMPARE(ErrorTexts(program), QStringList{kOverCapacity});
        QCOMPARE(Form2->Memo1->toPlainText(), QString());
        Save();
        QVERIFY(Form2->isVisible());
        QCOMPARE(program.ReadFile("Tampel.dat"), file);
        // Once the file fits, it loads and saves again.
        Form2->hide();
        program.WriteFile("Tampel.dat", "1000\n");
        OpenEditor();
        QVERIFY(Form2->Button1->isEnabled());
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000\r\n"));
    }

    void aGigabyteFileIsRefusedAtOnce() {
        // Text up to past the capacity, then NULs (a sparse file).
        ProgramUnderTest program(QByteArray(kCapacity + 1, '7'));
        program.TakeErrors();
        QFile big(program.Path("Tampel.dat"));
        QVERIFY(big.resize(1ll << 30));
        OpenEditor();
        QCOMPARE(ErrorTexts(program), QStringList{kOverCapacity});
        QVERIFY(!Form2->Button1->isEnabled());
        QCOMPARE(big.size(), 1ll << 30);
    }

    void pastingStopsAtTheCapacity() {
        ProgramUnderTest program(Numbers(kCapacity - 2));
        program.TakeErrors();  // more than 300 lines
        OpenEditor();
        Form2->Memo1->moveCursor(QTextCursor::End);
        Paste("\n");
        const QString full = Form2->Memo1->toPlainText();
        Paste("7");
        Paste(QString(10'000'000, u'9'));
        QCOMPARE(ErrorTexts(program), QStringList({kOverCapacity, kOverCapacity}));
        QCOMPARE(Form2->Memo1->toPlainText(), full);
        // Pasting over a selection counts what it replaces.
        Form2->Memo1->selectAll();
        Paste(QString(kCapacity, u'1'));
        QVERIFY(program.errors.isEmpty());
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray(kCapacity, '1'));
    }

    void typingStopsAtTheCapacity() {
        ProgramUnderTest program(Numbers(kCapacity));
        program.TakeErrors();  // more than 300 lines
        OpenEditor();
        Form2->Memo1->moveCursor(QTextCursor::End);
        const QString full = Form2->Memo1->toPlainText();
        ProgramUnderTest::TypeKeys(Form2->Memo1, "7");
        QTest::keyClick(Form2->Memo1, Qt::Key_Return);
        QTest::keyClick(Form2->Memo1, Qt::Key_Return, Qt::ShiftModifier);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("7"));
        QApplication::sendEvent(Form2->Memo1, &composed);
        QCOMPARE(ErrorTexts(program),
                 QStringList({kOverCapacity, kOverCapacity, kOverCapacity, kOverCapacity}));
        QCOMPARE(Form2->Memo1->toPlainText(), full);
        QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        ProgramUnderTest::TypeKeys(Form2->Memo1, "8");
        QVERIFY(program.errors.isEmpty());
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat"), Numbers(kCapacity - 1) + "8");
    }

    void theCapacityCountsTheBytesSaveWrites() {
        // 12 bytes when saved: two letters, an emoji saved as '?', a line
        // separator, a lone CR and a CR LF (two bytes each), a tab, a
        // no-break space and a digit.
        const QString unit = QString::fromUtf8("Гц😀\u2028\r\r\n\t\u00A07");
        QString text;
        for (int i = 0; i < kCapacity / 12; ++i)
            text += unit;
        text += QString(kCapacity % 12, u'x');
        ProgramUnderTest program(QByteArray(""));
        OpenEditor();
        Paste(text);
        QVERIFY(program.errors.isEmpty());
        Paste("x");
        QCOMPARE(ErrorTexts(program), QStringList{kOverCapacity});
        Save();
        QCOMPARE(program.ReadFile("Tampel.dat").size(), kCapacity);
        // The saved list is read whole: its first line fails, not its size.
        QCOMPARE(ErrorTexts(program),
                 QStringList{QString::fromUtf8("'Гц?' is not a valid integer value.")});
    }
};

QTEST_MAIN(BoundedInputTest)
#include "BoundedInputTest.moc"
