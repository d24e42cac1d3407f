// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "WebSession.h"

#include <cstdio>
#include <utility>

#include "Cp1251.h"
#include "CsvMatches.h"
#include "DeviationOrder.h"
#include "Failure.h"
#include "IntegerText.h"
#include "JsonMatches.h"
#include "MatchDetails.h"
#include "PairLines.h"
#include "PairSearch.h"
#include "TextLines.h"

namespace tampel {
namespace {

// Each converted line's text, as the main window's list shows it.
class ListLines final : public LineSink {
public:
    void AddLine(std::string_view line) override { lines.push_back(Cp1251ToUtf8(line)); }
    std::vector<std::string> lines;
};

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw CannotCreateFile(path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw StreamWriteError();
}

}  // namespace

std::variant<Frequency, BadFieldText> ParseField(std::string_view utf8) {
    try {
        return ParseInteger(Utf8ToCp1251(utf8));
    } catch (const ConversionError& error) {
        return BadFieldText{WithFullStop(error.what())};
    }
}

WebSession::WebSession(std::string listPath) : listPath_(std::move(listPath)) {}

std::variant<LoadedList, BadListLine> WebSession::LoadList(std::string_view bytes) {
    WriteFile(listPath_, bytes);
    CrystalTable table;
    ListLines shown;
    try {
        LoadCrystalList(listPath_, table, shown);
    } catch (const Failure& failure) {
        // Only lines that converted were shown: the line that failed is the next.
        return BadListLine{shown.lines.size() + 1, WithFullStop(failure.what())};
    }
    table_ = table;
    return LoadedList{{table.CrystalFreq.begin(), table.CrystalFreq.begin() + table.CrystalCount},
                      std::move(shown.lines)};
}

void WebSession::DropResult() {
    report_.Clear();
    rows_ = {};
    hasResult_ = false;
}

std::variant<Found, BadField> WebSession::Find(std::string_view intermediate,
                                               std::string_view deviation, SearchOptions options) {
    DropResult();
    const auto intermediateValue = ParseField(intermediate);
    if (const auto* bad = std::get_if<BadFieldText>(&intermediateValue))
        return BadField{Field::Intermediate, bad->message};
    const auto deviationValue = ParseField(deviation);
    if (const auto* bad = std::get_if<BadFieldText>(&deviationValue))
        return BadField{Field::Deviation, bad->message};
    const Frequency intermediateHz = std::get<Frequency>(intermediateValue);
    deviation_ = std::get<Frequency>(deviationValue);
    side_ = options.side;

    try {
        // As the main window: the result list's rows are read back from the
        // report, so only the report is kept.
        DiscardingSink results;
        PairLines lines(table_, results, report_);
        if (options.order == PairOrder::Deviation) {
            DeviationOrder sorted(lines);
            FindPairs(table_, intermediateHz, deviation_, side_, sorted);
        } else {
            // The lines' own class: no call through a table for each match.
            FindPairs(table_, intermediateHz, deviation_, side_, lines);
        }
        rows_ = ResultRows(intermediateHz, side_, lines.Groups());
        hasResult_ = true;
        return Found{report_.Count(), report_.Count() - lines.Groups().size()};
    } catch (...) {
        // A search that stops half-way (out of memory) leaves no part of it.
        DropResult();
        throw;
    }
}

std::string WebSession::RowText(std::size_t row) const {
    return Cp1251ToUtf8(ResultLineOf(report_.Line(row)));
}

std::string WebSession::ReportLine(std::size_t row) const {
    return Cp1251ToUtf8(report_.Line(row));
}

std::string WebSession::RowDetails(std::size_t row) const {
    return MatchDetails(rows_, row, report_.Line(row));
}

std::string WebSession::ReportText() const {
    // Report lines are ASCII digits and Windows-1251 words: no CR of their own.
    std::string text = Cp1251ToUtf8(report_.Text());
    std::erase(text, '\r');
    return text;
}

std::string WebSession::CsvBytes() const {
    if (!hasResult_)
        return {};
    TextLines csv("\r\n");
    CsvMatches records(csv);
    rows_.Replay(report_, records);
    return csv.Take();
}

std::string WebSession::JsonBytes() const {
    if (!hasResult_)
        return {};
    TextLines json("\n");
    JsonMatches records(json, rows_.Intermediate(), deviation_, side_);
    rows_.Replay(report_, records);
    return json.Take();
}

}  // namespace tampel
