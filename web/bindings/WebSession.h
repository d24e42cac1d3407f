// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "CrystalList.h"
#include "FindOptions.h"
#include "LineStore.h"
#include "PairMatch.h"
#include "ResultRows.h"

namespace tampel {

// A crystal list that loaded: its frequencies in list order, and each line's
// text as the main window's list shows it (UTF-8).
struct LoadedList {
    std::vector<Frequency> crystals;
    std::vector<std::string> lines;
};

// The first line of a list that broke its rules: its number, counted from 1
// by LF, and the message as the error display shows it (UTF-8).
struct BadListLine {
    std::size_t line = 0;
    std::string message;
};

// A field's text that is not an integer: the message as the error display
// shows it (UTF-8).
struct BadFieldText {
    std::string message;
};

// A field's value as the windows read it: the text (UTF-8) in Windows-1251,
// then the integer syntax of ParseInteger.
std::variant<Frequency, BadFieldText> ParseField(std::string_view utf8);

struct SearchOptions {
    Side side = Side::Low;
    PairOrder order = PairOrder::Natural;
};

// A search that ran: the rows of its result list and how many are pairs.
struct Found {
    std::size_t rowCount = 0;
    std::size_t pairCount = 0;
};

enum class Field { Intermediate, Deviation };

// The field whose text stopped a search, and its message.
struct BadField {
    Field field = Field::Intermediate;
    std::string message;
};

// The web page's program: the crystal list kept, and the result of the
// latest search with its report, from which the rows, details and exports
// are read back as the windows and tampel-find give them.
class WebSession {
public:
    // listPath: the file into which a list's bytes are written for the
    // list's own loader to read (in the module, its in-memory file system).
    explicit WebSession(std::string listPath);

    // Reads bytes by the crystal list's rules. A list that loads is kept for
    // the searches; one that does not leaves the list kept before (empty at
    // first). Throws FileStreamError when listPath cannot be written.
    std::variant<LoadedList, BadListLine> LoadList(std::string_view bytes);

    // Drops the result, converts the two texts (intermediate first), then
    // searches the kept list as the main window does, the pairs passed
    // through DeviationOrder when options ask, and keeps the result. Throws
    // std::bad_alloc when memory runs out, leaving no result.
    std::variant<Found, BadField> Find(std::string_view intermediate, std::string_view deviation,
                                       SearchOptions options);

    bool HasResult() const { return hasResult_; }
    // The result list's rows; 0 without a result.
    std::size_t RowCount() const { return report_.Count(); }
    // Row `row` (< RowCount()) as the result list shows it, and its report
    // line, both UTF-8.
    std::string RowText(std::size_t row) const;
    std::string ReportLine(std::size_t row) const;
    // The tooltip's details of row `row` (< RowCount()), UTF-8.
    std::string RowDetails(std::size_t row) const;
    const ResultRows& Rows() const { return rows_; }
    const LineStore& Report() const { return report_; }

    // The report as the desktop program saves it: Windows-1251, CR LF.
    std::string_view ReportBytes() const { return report_.Text(); }
    // The report as UTF-8 lines ended by LF, for the page's print view.
    std::string ReportText() const;
    // What tampel-find --format csv and --format json write for the same
    // list, fields, side and order; empty without a result.
    std::string CsvBytes() const;
    std::string JsonBytes() const;

private:
    void DropResult();

    std::string listPath_;
    CrystalTable table_;
    LineStore report_;
    ResultRows rows_;
    Frequency deviation_ = 0;
    Side side_ = Side::Low;
    bool hasResult_ = false;
};

}  // namespace tampel
