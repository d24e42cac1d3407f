// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ResultRowText.h"

#include <cstdint>
#include <optional>

#include "CsvMatches.h"

namespace {

// "пара", "пары" or "пар", as Russian counts them.
QString Pairs(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    const char* word = lastTwo / 10 == 1        ? "пар"
                       : last == 1              ? "пара"
                       : last >= 2 && last <= 4 ? "пары"
                                                : "пар";
    return QString::number(count) + ' ' + QString::fromUtf8(word);
}

// The value with its sign, "+" before a positive one and `minus` before a
// negative one.
QString Signed(std::int64_t value, const QString& minus) {
    if (value > 0)
        return '+' + QString::number(value);
    return value < 0 ? minus + QString::number(-value) : QStringLiteral("0");
}

// What a result row stands for: the header of a harmonic's group, a pair,
// or neither.
struct RowMeaning {
    std::optional<tampel::HarmonicGroup> header;
    std::optional<tampel::PairMatch> pair;
};

RowMeaning MeaningOf(const tampel::ResultRows& rows, int row, std::string_view line) {
    const auto group = rows.GroupOf(static_cast<std::size_t>(row));
    if (!group)
        return {};
    if (static_cast<std::size_t>(row) == group->headerRow)
        return {group, std::nullopt};
    return {std::nullopt, rows.MatchAt(static_cast<std::size_t>(row), line)};
}

}  // namespace

QString ResultToolTip(const tampel::ResultRows& rows, int row, std::string_view line) {
    const RowMeaning meaning = MeaningOf(rows, row, line);
    if (const auto& group = meaning.header)
        return QString::fromUtf8("Гармоника %1: %2").arg(group->harmonic).arg(Pairs(group->pairs));
    const auto& match = meaning.pair;
    if (!match)
        return {};
    // The intermediate frequency is added on the high side and taken away
    // on the low side; a negative one turns the sign round.
    const std::int64_t offset = match->side == tampel::Side::Low
                                    ? -std::int64_t{rows.Intermediate()}
                                    : std::int64_t{rows.Intermediate()};
    const QString hertz = QString::fromUtf8(" Гц");
    return QString::fromUtf8("%1 × %2 %3 %4 = %5%6; RX %7%6; отклонение %8%6")
        .arg(match->harmonic)
        .arg(match->tx)
        .arg(offset < 0 ? QString::fromUtf8("−") : QStringLiteral("+"))
        .arg(offset < 0 ? -offset : offset)
        .arg(tampel::IdealReceiver(match->harmonic, match->tx, rows.Intermediate(), match->side))
        .arg(hertz)
        .arg(match->rx)
        .arg(Signed(match->deviation, QStringLiteral("-")));
}

QString ResultDescription(const tampel::ResultRows& rows, int row, std::string_view line) {
    const RowMeaning meaning = MeaningOf(rows, row, line);
    if (const auto& group = meaning.header)
        return QString::fromUtf8("гармоника %1, %2").arg(group->harmonic).arg(Pairs(group->pairs));
    const auto& match = meaning.pair;
    if (!match)
        return {};
    // A minus sign, not a hyphen, so that it is read as "minus".
    return QString::fromUtf8("приёмник %1 Гц, передатчик %2 Гц, гармоника %3, отклонение %4 Гц")
        .arg(match->rx)
        .arg(match->tx)
        .arg(match->harmonic)
        .arg(Signed(match->deviation, QString::fromUtf8("−")));
}

QString SearchOutcome(std::size_t pairs) {
    if (pairs == 0)
        return QString::fromUtf8("пары не найдены");
    return QString::fromUtf8("найдено пар: %1").arg(pairs);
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
