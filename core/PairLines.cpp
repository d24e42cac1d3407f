// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PairLines.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "IntegerText.h"

namespace tampel {
namespace {

// " Гармоника" in Windows-1251.
constexpr std::string_view kHarmonicWord = " \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0";
constexpr std::string_view kResultHeaderIndent = "         ";
// The report header is these 7 blanks followed by the whole result header, so the second can be
// cut from the first.
constexpr std::string_view kReportHeaderIndent = "       ";
constexpr std::string_view kResultSeparator = " / ";
constexpr std::string_view kReportRx = "RX->";
constexpr std::string_view kReportTx = "     TX->";

// Appends the parts in order from piece.size on. copy() stops at the end of the block; the longest
// start, 4 characters of "RX->", 11 of number and 9 of kReportTx, takes 24 of its 32 bytes.
template <class Piece>
void Fill(Piece& piece, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        piece.size += part.copy(piece.bytes.data() + piece.size, piece.bytes.size() - piece.size);
    }
}

}  // namespace

// texts_ is declared first, so its size is known when the other two vectors are sized from it. The
// table is held by reference and must outlive this object.
PairLinePieces::PairLinePieces(const CrystalTable& table)
    : texts_(static_cast<std::size_t>(table.CrystalCount)),
      resultStarts_(texts_.size()),
      reportStarts_(texts_.size()),
      table_(table) {}

// For a frequency of 12500 the pieces are "12500", "12500 / " and "RX->12500     TX->". The text
// is never empty, so its size also tells Prepare that the pieces exist.
void PairLinePieces::Make(std::size_t i) {
    const std::string text = FormatInteger(table_.CrystalFreq[i]);
    Fill(texts_[i], {text});
    Fill(resultStarts_[i], {text, kResultSeparator});
    Fill(reportStarts_[i], {kReportRx, text, kReportTx});
}

HarmonicHeaders::HarmonicHeaders(int harmonic) {
    char* at = text_;
    for (const std::string_view part : {kReportHeaderIndent, kResultHeaderIndent}) {
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    }
    at = WriteInteger(at, harmonic);
    std::memcpy(at, kHarmonicWord.data(), kHarmonicWord.size());
    size_ = static_cast<std::size_t>(at - text_) + kHarmonicWord.size();
}

// Drops the first 7 of the 16 blanks, leaving 9. The view points into text_ and lasts no longer
// than this object.
std::string_view HarmonicHeaders::Result() const {
    return Report().substr(kReportHeaderIndent.size());
}

std::optional<ReportPair> ReadReportPair(std::string_view line) {
    if (!line.starts_with(kReportRx))
        return std::nullopt;
    line.remove_prefix(kReportRx.size());
    const std::size_t separator = line.find(kReportTx);
    if (separator == std::string_view::npos)
        return std::nullopt;
    // Plain decimals as FormatInteger writes them, and nothing else.
    const auto read = [](std::string_view text, Frequency& value) {
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // Comparing stop with end refuses trailing characters; an empty field or a number out of
        // range comes back as an error.
        return error == std::errc() && stop == end;
    };
    ReportPair pair{};
    if (!read(line.substr(0, separator), pair.rx) ||
        !read(line.substr(separator + kReportTx.size()), pair.tx)) {
        return std::nullopt;
    }
    return pair;
}

std::string ResultLineOf(std::string_view line) {
    if (const auto pair = ReadReportPair(line)) {
        std::string text = FormatInteger(pair->rx);
        text.append(kResultSeparator);
        text.append(FormatInteger(pair->tx));
        return text;
    }
    // Only the outer 7 blanks go; the 9 that indent a result header stay.
    if (line.starts_with(kReportHeaderIndent) && line.ends_with(kHarmonicWord))
        line.remove_prefix(kReportHeaderIndent.size());
    return std::string(line);
}

}  // namespace tampel
