// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "MatchDetails.h"

#include <cstdint>
#include <optional>

#include "IntegerText.h"

namespace tampel {
namespace {

// "пара", "пары" or "пар", as Russian counts them.
std::string Pairs(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    const char* word = lastTwo / 10 == 1        ? "пар"
                       : last == 1              ? "пара"
                       : last >= 2 && last <= 4 ? "пары"
                                                : "пар";
    return std::to_string(count) + ' ' + word;
}

// The value with its sign: "+" before a positive one, `minus` before a
// negative one.
std::string Signed(std::int64_t value, std::string_view minus = "-") {
    if (value > 0)
        return '+' + std::to_string(value);
    return value < 0 ? std::string(minus) + std::to_string(-value) : "0";
}

// What a result row stands for: the header of a harmonic's group, a pair,
// or neither (both empty).
struct RowMeaning {
    std::optional<HarmonicGroup> header;
    std::optional<PairMatch> pair;
};

RowMeaning MeaningOf(const ResultRows& rows, std::size_t row, std::string_view line) {
    const auto group = rows.GroupOf(row);
    if (!group)
        return {};
    if (row == group->headerRow)
        return {group, std::nullopt};
    return {std::nullopt, rows.MatchAt(row, line)};
}

}  // namespace

std::string MatchDetails(const ResultRows& rows, std::size_t row, std::string_view line) {
    const RowMeaning meaning = MeaningOf(rows, row, line);
    if (const auto& group = meaning.header)
        return "Гармоника " + std::to_string(group->harmonic) + ": " + Pairs(group->pairs);
    const auto& match = meaning.pair;
    if (!match)
        return {};
    // The intermediate frequency is added on the high side and taken away
    // on the low side; a negative one turns the sign round.
    const std::int64_t offset = match->side == Side::Low ? -std::int64_t{rows.Intermediate()}
                                                         : std::int64_t{rows.Intermediate()};
    const std::string hertz = " Гц";
    return FormatInteger(match->harmonic) + " × " + FormatInteger(match->tx) +
           (offset < 0 ? " − " : " + ") + std::to_string(offset < 0 ? -offset : offset) + " = " +
           std::to_string(
               IdealReceiver(match->harmonic, match->tx, rows.Intermediate(), match->side)) +
           hertz + "; RX " + FormatInteger(match->rx) + hertz + "; отклонение " +
           Signed(match->deviation) + hertz;
}

std::string MatchDescription(const ResultRows& rows, std::size_t row, std::string_view line) {
    const RowMeaning meaning = MeaningOf(rows, row, line);
    if (const auto& group = meaning.header)
        return "гармоника " + std::to_string(group->harmonic) + ", " + Pairs(group->pairs);
    const auto& match = meaning.pair;
    if (!match)
        return {};
    return "приёмник " + FormatInteger(match->rx) + " Гц, передатчик " + FormatInteger(match->tx) +
           " Гц, гармоника " + FormatInteger(match->harmonic) + ", отклонение " +
           Signed(match->deviation, "−") + " Гц";
}

std::string SearchOutcome(std::size_t pairs) {
    return pairs == 0 ? "пары не найдены" : "найдено пар: " + std::to_string(pairs);
}

}  // namespace tampel
