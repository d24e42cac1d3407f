// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ResultRowText.h"

#include "CsvMatches.h"
#include "MatchDetails.h"

QString ResultToolTip(const tampel::ResultRows& rows, int row, std::string_view line) {
    return QString::fromStdString(tampel::MatchDetails(rows, static_cast<std::size_t>(row), line));
}

QString ResultDescription(const tampel::ResultRows& rows, int row, std::string_view line) {
    return QString::fromStdString(
        tampel::MatchDescription(rows, static_cast<std::size_t>(row), line));
}

QString SearchOutcome(std::size_t pairs) {
    return QString::fromStdString(tampel::SearchOutcome(pairs));
}

QByteArray ResultCsv(const tampel::ResultRows& rows, const tampel::LineStore& report) {
    // Written straight into the array the clipboard takes: a million records
    // are copied no more than once.
    class Records final : public tampel::LineSink {
    public:
        void AddLine(std::string_view line) override {
            bytes.append(line.data(), static_cast<qsizetype>(line.size())).append("\r\n", 2);
        }
        QByteArray bytes;
    } csv;
    // Room for every record: each is at most 3 bytes longer than its report
    // line ("n,", three commas and the deviation's 11 in place of "RX->" and
    // "     TX->").
    csv.bytes.reserve(static_cast<qsizetype>(report.Text().size() + 3 * report.Count() + 64));
    tampel::CsvMatches records(csv);
    rows.Replay(report, records);
    return csv.bytes;
}
