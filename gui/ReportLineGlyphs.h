// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;
class QPainter;

// Report lines drawn as glyph runs made of words shaped once. A word here is
// a text up to a blank with the blanks after it; the report's lines repeat a
// few such words ("RX->1000     ", "TX->1490"). Shaping a word depends on the
// rest of its line only through the characters next to it (kerning and
// ligatures join neighbours) and the line's script, which each of the
// report's words keeps wherever it appears. So a word is shaped once, within
// the first line that has it, and its glyphs serve every line where the same
// characters surround it: they land where QPainter::drawText would put them,
// and the document's text reads the same.
class ReportLineGlyphs {
public:
    // Lines in `font` as laid out for `device`.
    ReportLineGlyphs(const QFont& font, const QPaintDevice* device);

    // Adds the glyphs of `line` (UTF-8, left to right) from the left end of
    // its baseline, placed as painter.drawText(baseline, line) in this font
    // would place them.
    void Add(QPoint baseline, std::string_view line);
    // Draws the glyphs added since the last call, one glyph run for each
    // change of font: a PDF writes far less for many lines drawn at once
    // than for each line drawn alone.
    void Draw(QPainter& painter);

private:
    struct Glyph {
        quint32 index;
        int font;        // in fonts_
        QPointF offset;  // from the word's start on the baseline
    };
    struct Word {
        std::vector<Glyph> glyphs;
        qreal advance = 0;  // from the word's start to the next one's
    };
    // Glyphs added in a row in one font.
    struct Run {
        int font;
        int size;
    };

    // The word at [from, to) of the current line, shaped when first met.
    const Word& Shaped(std::size_t from, std::size_t to);
    Word Shape(std::size_t from, std::size_t to);
    int FontIndex(const QRawFont& font);

    QFont font_;
    const QPaintDevice* device_;
    std::vector<QRawFont> fonts_;
    // Each word shaped, under its text with the characters on either side of
    // it; a line's ends count as line feeds, which no line holds.
    QHash<QByteArray, Word> words_;
    // The current line between two line feeds.
    std::string line_;
    // The glyphs added and not drawn yet.
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
    std::vector<Run> runs_;
};
