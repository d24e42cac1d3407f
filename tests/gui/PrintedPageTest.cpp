// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The printed page itself, read back from the PDF with each word's box: the
// layout's device units at 300 dots per inch, on an A4 page whose printable
// area begins half an inch from its top-left corner.
#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>

#include "PrintedPdf.h"
#include "PrinterCanvas.h"
#include "ProgramUnderTest.h"

namespace {

constexpr double kMargin = 36;                 // points
constexpr double kPointsPerUnit = 72.0 / 300;  // 300 dots per inch
// A text lies where it should when its box is within this of the place.
constexpr double kTolerance = 1;  // point

struct Word {
    int page;
    QRectF box;  // points, from the page's top-left corner
    QString text;
};

// Every word of the PDF with its box, page after page, as pdftotext reads it.
QList<Word> PdfWords(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", pdf, "-"});
    if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> words;
    int page = 0;
    for (const QRegularExpressionMatch& match : item.globalMatch(html)) {
        if (match.captured(0) == "<page ") {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&amp;", "&");
        words.append({page, QRectF(topLeft, bottomRight), text});
    }
    return words;
}

// The first word on `page` that reads `text`, or an empty one.
Word Find(const QList<Word>& words, int page, const QString& text) {
    for (const Word& word : words) {
        if (word.page == page && word.text == text)
            return word;
    }
    return {page, {}, "(missing: " + text + ")"};
}

// The first word on `page` whose top is at `top`.
Word Find(const QList<Word>& words, int page, double top) {
    for (const Word& word : words) {
        if (word.page == page && word.box.top() == top)
            return word;
    }
    return {};
}

// A place on the page in the layout's device units, in points.
double Points(double units) {
    return kMargin + units * kPointsPerUnit;
}

// The font's height and line spacing at a size, in points and device units,
// as the printed report's default font has them.
struct FontSize {
    double height;    // the word box's height, points
    int lineSpacing;  // device units
};

FontSize MeasuredFont(int points) {
    QTemporaryFile scratch;
    scratch.open();
    QPdfWriter writer(&scratch);
    writer.setResolution(300);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    const QFontMetricsF metrics(font, &writer);
    return {(metrics.ascent() + metrics.descent()) * kPointsPerUnit,
            QFontMetrics(font, &writer).lineSpacing()};
}

// Prints the last search's report to a PDF with the page this test expects.
QString PrintPage(const ProgramUnderTest& program) {
    const QString pdf = program.Path("page.pdf");
    Form1->PrintDialog1.ask = [pdf](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                          QPageLayout::Point));
        return true;
    };
    Form1->N4->trigger();
    return pdf;
}

// Lines drawn by a printer canvas in a PDF at 300 dots per inch, in the
// given face at 10 points, as report lines or as plain texts.
QString DrawnLines(const QString& pdf, const QFont& face, const QStringList& lines,
                   bool asReportLines) {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    QPainter painter(&writer);
    painter.setFont(face);
    PrinterCanvas canvas(writer, painter, nullptr);
    canvas.SetFontSize(10);
    int y = 0;
    for (const QString& line : lines) {
        const QByteArray utf8 = line.toUtf8();
        if (asReportLines)
            canvas.DrawReportLine(600, y, utf8.toStdString());
        else
            canvas.DrawText(600, y, utf8.toStdString());
        y += canvas.LineSpacing();
    }
    canvas.EndPage();
    return pdf;
}

// Each word of a PDF with its page and box, as text to compare.
QStringList WordBoxes(const QString& pdf) {
    QStringList boxes;
    for (const Word& word : PdfWords(pdf)) {
        boxes << QString("%1: %2 at %3 %4 %5 %6")
                     .arg(word.page)
                     .arg(word.text)
                     .arg(word.box.left())
                     .arg(word.box.top())
                     .arg(word.box.right())
                     .arg(word.box.bottom());
    }
    return boxes;
}

}  // namespace

class PrintedPageTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstPageHasItsTextsInPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("x");  // device units; -1: not fixed
        QTest::addColumn<int>("y");  // device units
        QTest::addColumn<int>("points");
        const int line = MeasuredFont(10).lineSpacing;
        QTest::newRow("heading") << QString::fromUtf8("Подбор") << 400 << 200 << 14;
        QTest::newRow("intermediate frequency")
            << QString::fromUtf8("Промежуточная") << 400 << 350 << 10;
        QTest::newRow("the field's text") << ":500" << -1 << 350 << 10;
        QTest::newRow("deviation") << QString::fromUtf8("Допустимое") << 400 << 500 << 10;
        QTest::newRow("report line 1") << QString::fromUtf8("Гармоника") << -1 << 650 << 10;
        QTest::newRow("report line 2") << "RX->1000" << 600 << 650 + line << 10;
        QTest::newRow("report line 3") << "TX->2000" << -1 << 650 + 2 * line << 10;
        QTest::newRow("report line 5") << "TX->1000" << -1 << 650 + 4 * line << 10;
    }

    void theFirstPageHasItsTextsInPlace() {
        QFETCH(QString, text);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, points);
        ProgramUnderTest program(Fixture("worked-example.dat"));
        program.Find("500", "10");
        const Word word = Find(PdfWords(PrintPage(program)), 1, text);
        QCOMPARE(word.text, text);
        if (x >= 0)
            QVERIFY2(qAbs(word.box.left() - Points(x)) <= kTolerance,
                     qPrintable(QString("left %1, not %2").arg(word.box.left()).arg(Points(x))));
        QVERIFY2(qAbs(word.box.top() - Points(y)) <= kTolerance,
                 qPrintable(QString("top %1, not %2").arg(word.box.top()).arg(Points(y))));
        const double height = MeasuredFont(points).height;
        QVERIFY2(qAbs(word.box.height() - height) <= kTolerance,
                 qPrintable(QString("height %1, not %2").arg(word.box.height()).arg(height)));
    }

    void laterPagesGoOnFromTheHeadingsPlace() {
        ProgramUnderTest program(CloseCrystals(10));
        program.Find("0", "100000");
        const QList<Word> words = PdfWords(PrintPage(program));
        const int line = MeasuredFont(10).lineSpacing;
        const double pageBottom = 841.89 - kMargin;
        // Each later page starts at y 200, its lines one line spacing apart,
        // as far down as the printable area goes.
        for (int page = 2; page <= 3; ++page) {
            QList<double> lineTops;
            for (const Word& word : words) {
                if (word.page == page && !lineTops.contains(word.box.top()))
                    lineTops.append(word.box.top());
            }
            std::sort(lineTops.begin(), lineTops.end());
            QVERIFY(lineTops.size() > 20);
            QCOMPARE(Find(words, page, lineTops.constFirst()).box.left(), Points(600));
            for (qsizetype i = 0; i < lineTops.size(); ++i) {
                QVERIFY2(qAbs(lineTops[i] - Points(200 + i * line)) <= kTolerance,
                         qPrintable(QString("line %1 at %2").arg(i).arg(lineTops[i])));
            }
            // The page is full: one line more would not fit.
            QVERIFY(lineTops.last() + MeasuredFont(10).height <= pageBottom + kTolerance);
            QVERIFY(Points(200 + (lineTops.size() + 1) * line) > pageBottom);
        }
    }

    // Report lines are drawn from words shaped once: they read back, word by
    // word and box by box, as the same lines drawn each with drawText, in
    // faces with and without kerning, whatever surrounds a word.
    void reportLinesReadBackAsTheirText_data() {
        QTest::addColumn<QFont>("face");
        QTest::newRow("the platform's face")
            << QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QTest::newRow("serif") << QFont("DejaVu Serif");
        QTest::newRow("serif with kerning") << QFont("Liberation Serif");
    }

    void reportLinesReadBackAsTheirText() {
        QFETCH(QFont, face);
        const QStringList lines{
            QString::fromUtf8("                1 Гармоника"),
            "RX->1000     TX->1490",
            "RX->1490     TX->1000",
            "RX->1000     TX->1000",
            QString::fromUtf8("                12 Гармоника"),
            "RX->-7         TX->11",
            "RX->11     TX->-7",
            "AV  VA AV. TAY Ty To 1/7 fi ffi",
            "VA AV TAY.  To Ty",
            "   ",
            "",
            QString::fromUtf8("Ты Гармоника ТА AT"),
            "RX->1000     ",
        };
        int words = 0;
        for (const QString& line : lines)
            words += static_cast<int>(line.split(' ', Qt::SkipEmptyParts).size());
        QTemporaryDir folder;
        const QStringList asText =
            WordBoxes(DrawnLines(folder.filePath("text.pdf"), face, lines, false));
        QCOMPARE(asText.size(), words);
        QCOMPARE(WordBoxes(DrawnLines(folder.filePath("report.pdf"), face, lines, true)), asText);
    }
};

QTEST_MAIN(PrintedPageTest)
#include "PrintedPageTest.moc"
