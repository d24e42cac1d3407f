// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PairLines.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

#include "IntegerText.h"

namespace tampel {
namespace {

// " Гармоника" in Windows-1251.
constexpr std::string_view kHarmonicWord = " \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0";
constexpr std::string_view kResultHeaderIndent = "         ";
constexpr std::string_view kReportHeaderIndent = "       ";
constexpr std::string_view kResultSeparator = " / ";

// Builds a line from pieces without allocating.
class LineBuilder {
public:
    LineBuilder& operator<<(std::string_view piece) {
        std::memcpy(end_, piece.data(), piece.size());
        end_ += piece.size();
        return *this;
    }
    // Copies the whole block: the line has room for the bytes past the piece.
    template <class Piece>
    LineBuilder& AddBlock(const Piece& piece) {
        std::memcpy(end_, piece.bytes.data(), piece.bytes.size());
        end_ += piece.size;
        return *this;
    }
    std::string_view View() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

private:
    char text_[64];  // the longest line is 4 + 11 + 9 + 11 characters, its blocks 32 + 16
    char* end_ = text_;
};

template <class Piece>
void Fill(Piece& piece, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        piece.size += part.copy(piece.bytes.data() + piece.size, piece.bytes.size() - piece.size);
    }
}

}  // namespace

PairLines::PairLines(const CrystalTable& table, LineSink& results, LineSink& report)
    : texts_(static_cast<std::size_t>(table.CrystalCount)),
      resultStarts_(texts_.size()),
      reportStarts_(texts_.size()),
      table_(table),
      results_(results),
      report_(report) {}

void PairLines::Prepare(std::size_t i) {
    const std::string text = FormatInteger(table_.CrystalFreq[i]);
    Fill(texts_[i], {text});
    Fill(resultStarts_[i], {text, kResultSeparator});
    Fill(reportStarts_[i], {"RX->", text, "     TX->"});
}

void PairLines::AddHeaders(int harmonic) {
    const std::size_t row =
        groups_.empty() ? 0 : groups_.back().headerRow + 1 + groups_.back().pairs;
    groups_.push_back({harmonic, row, 0});
    harmonic_ = harmonic;
    LineBuilder result;
    result << kResultHeaderIndent << FormatInteger(harmonic) << kHarmonicWord;
    LineBuilder report;
    report << kReportHeaderIndent << result.View();
    results_.AddLine(result.View());
    report_.AddLine(report.View());
}

void PairLines::AddMatch(const PairMatch& match) {
    if (match.harmonic != harmonic_)
        AddHeaders(match.harmonic);
    const auto rx = static_cast<std::size_t>(match.rxPosition);
    const auto txAt = static_cast<std::size_t>(match.txPosition);
    if (texts_[rx].size == 0)
        Prepare(rx);
    if (texts_[txAt].size == 0)
        Prepare(txAt);
    const Piece<16>& tx = texts_[txAt];
    LineBuilder result;
    result.AddBlock(resultStarts_[rx]).AddBlock(tx);
    LineBuilder report;
    report.AddBlock(reportStarts_[rx]).AddBlock(tx);
    results_.AddLine(result.View());
    report_.AddLine(report.View());
    ++groups_.back().pairs;
}

std::optional<ResultPair> ReadResultPair(std::string_view line) {
    const std::size_t separator = line.find(kResultSeparator);
    if (separator == std::string_view::npos)
        return std::nullopt;
    // Plain decimals as FormatInteger writes them, and nothing else.
    const auto read = [](std::string_view text, Frequency& value) {
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && stop == end;
    };
    ResultPair pair{};
    if (!read(line.substr(0, separator), pair.rx) ||
        !read(line.substr(separator + kResultSeparator.size()), pair.tx)) {
        return std::nullopt;
    }
    return pair;
}

}  // namespace tampel
