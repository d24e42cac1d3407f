// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// How the windows platform draws the designed windows' text, in the
// program's own choice of text drawing (ChooseTextRendering): each glyph
// apart from the next, as the face draws it; and the face it takes for
// what the design leaves to the system (ChooseDefaultFace).
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include "DesignLook.h"
#include "TextRendering.h"

namespace {

// The runs of columns with ink in them, left to right, of `text` drawn black
// on white in the designed windows' font. A column has ink where a pixel is
// darker than 3/8 grey: a smoothed glyph's faint edge is no ink.
int InkRuns(const QString& text) {
    QWidget window;
    ApplyDesignLook(&window);
    QImage image(200, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(window.font());
        painter.setPen(Qt::black);
        painter.drawText(4, 16, text);
    }
    int runs = 0;
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 96;
        if (ink && !inInk)
            ++runs;
        inInk = ink;
    }
    return runs;
}

}  // namespace

class TextRenderingTest : public QObject {
    Q_OBJECT

private slots:
    // Round digits side by side touch where a glyph is drawn wider than its
    // advance.
    void digitsStandApart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("glyphs");
        QTest::newRow("zeros") << "0000" << 4;
        QTest::newRow("a frequency") << "9230000" << 7;
        QTest::newRow("eights and sixes") << "8686" << 4;
    }

    void digitsStandApart() {
        QFETCH(QString, text);
        QFETCH(int, glyphs);
        QCOMPARE(InkRuns(text), glyphs);
    }

    // Under Wine, Linux's default sans face; on Windows, Windows's own.
    void systemTextInTheDefaultFace_data() {
        QTest::addColumn<QFont>("font");
        QTest::newRow("the windows' default") << QApplication::font();
        QTest::newRow("menus") << QApplication::font("QMenu");
        QTest::newRow("tooltips") << QToolTip::font();
        QTest::newRow("message boxes") << QApplication::font("QMessageBox");
        QTest::newRow("the printed page") << QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    }

    void systemTextInTheDefaultFace() {
        QFETCH(QFont, font);
        if (!RunsUnderWine())
            QSKIP("Windows chooses its own face");
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    }
};

int main(int argc, char** argv) {
    ChooseTextRendering();
    QApplication application(argc, argv);
    ChooseDefaultFace();
    TextRenderingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TextRenderingTest.moc"
