// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ReportLineGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Turns a UTF-8 byte count into QTextLayout's positions, which count UTF-16 units: a Cyrillic
// letter is two bytes but one unit.
qsizetype Utf16Length(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size();
}

}  // namespace

ReportLineGlyphs::ReportLineGlyphs(const QFont& font, const QPaintDevice* device)
    : font_(font), device_(device) {}

void ReportLineGlyphs::Add(QPoint baseline, std::string_view line) {
    line_.assign(1, '\n').append(line).push_back('\n');
    // Positions are whole 64ths of a unit, as drawText's fixed-point ones
    // are: they add up without rounding.
    qreal x = baseline.x();
    std::size_t from = 0;
    while (from < line.size()) {
        // Blanks, text and the blanks after it.
        std::size_t to = line.find(' ', line.find_first_not_of(' ', from));
        // With no further blank both searches give npos, which the minimum cuts to the line's end.
        // In "RX->1000     TX->1490" the first word is [0, 13) and the second [13, 21); a line of
        // blanks is one word.
        to = std::min(line.find_first_not_of(' ', to), line.size());
        // The reference points into words_, so it must not be used after the next call to
        // Shaped(), whose insertion can move the entries.
        const Word& word = Shaped(from, to);
        for (const Glyph& glyph : word.glyphs) {
            // A run goes on across words and lines until the font changes, so the run sizes always
            // add up to the number of glyphs held.
            if (runs_.empty() || runs_.back().font != glyph.font)
                runs_.push_back({glyph.font, 0});
            ++runs_.back().size;
            glyphs_.push_back(glyph.index);
            positions_.push_back(QPointF(x, baseline.y()) + glyph.offset);
        }
        x += word.advance;
        from = to;
    }
}

void ReportLineGlyphs::Draw(QPainter& painter) {
    QGlyphRun run;
    std::size_t first = 0;
    for (const Run& added : runs_) {
        run.setRawFont(fonts_[static_cast<std::size_t>(added.font)]);
        // setRawData() copies nothing: both vectors must stay unchanged until the run is drawn,
        // and are cleared only after the loop.
        run.setRawData(glyphs_.data() + first, positions_.data() + first, added.size);
        painter.drawGlyphRun(QPointF(), run);
        first += static_cast<std::size_t>(added.size);
    }
    glyphs_.clear();
    positions_.clear();
    runs_.clear();
}

const ReportLineGlyphs::Word& ReportLineGlyphs::Shaped(std::size_t from, std::size_t to) {
    // In line_ the word is [from + 1, to + 1): the key is it with the blank
    // or line feed before it and the character after it.
    std::size_t keyEnd = to + 2;
    // Takes in the whole following character, as different letters can share a first byte. For "RX
    // 10" the keys are "\nRX 1" and " 10\n".
    while (keyEnd < line_.size() && IsUtf8Continuation(line_[keyEnd]))
        ++keyEnd;
    const QByteArray key =
        QByteArray::fromRawData(line_.data() + from, static_cast<qsizetype>(keyEnd - from));
    auto word = words_.constFind(key);
    // The lookup key only borrows line_'s bytes, which the next Add() overwrites, so the stored
    // key is a deep copy.
    if (word == words_.constEnd())
        word = words_.insert(QByteArray(key.constData(), key.size()), Shape(from, to));
    return *word;
}

// Lays out the whole line, not the word alone, so that its neighbours affect its glyphs, then
// keeps only the word's part.
ReportLineGlyphs::Word ReportLineGlyphs::Shape(std::size_t from, std::size_t to) {
    const std::string_view line = std::string_view(line_).substr(1, line_.size() - 2);
    const auto start = static_cast<int>(Utf16Length(line.substr(0, from)));
    const auto length = static_cast<int>(Utf16Length(line.substr(from, to - from)));
    QTextLayout layout(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), font_,
                       device_);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    // Glyph positions are from the layout's top-left corner.
    const QPointF wordStart(textLine.cursorToX(start), textLine.ascent());
    Word word;
    // Measured to the next word's start, so it includes the trailing blanks.
    word.advance = textLine.cursorToX(start + length) - wordStart.x();
    for (const QGlyphRun& run : textLine.glyphRuns(start, length)) {
        const int font = FontIndex(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            word.glyphs.push_back({indexes[i], font, positions[i] - wordStart});
    }
    return word;
}

// Cached words keep these indexes, so fonts_ may only grow, never be reordered or cleared while
// words_ has entries.
int ReportLineGlyphs::FontIndex(const QRawFont& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i] == font)
            return static_cast<int>(i);
    }
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size() - 1);
}
