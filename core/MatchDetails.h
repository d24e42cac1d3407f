// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ResultRows.h"

namespace tampel {

// The details of result row `row`, whose report line is `line` (UTF-8): a
// pair in full ("3 × 9230000 − 465000 = 27225000 Гц; RX 27225000 Гц;
// отклонение 0 Гц"), or how many pairs a harmonic's header heads ("Гармоника
// 1: 3 пары"); empty for any other row.
std::string MatchDetails(const ResultRows& rows, std::size_t row, std::string_view line);

// What result row `row`, whose report line is `line`, stands for, as a
// screen reader says it (UTF-8): a pair ("приёмник 26690000 Гц, передатчик
// 27155000 Гц, гармоника 3, отклонение −40 Гц", with a minus sign, not a
// hyphen, so that it is read as "minus") or a harmonic's header ("гармоника
// 3, 2 пары"); empty for any other row.
std::string MatchDescription(const ResultRows& rows, std::size_t row, std::string_view line);

// The outcome of a search that ran to its end and found `pairs` pairs
// (UTF-8): "найдено пар: 4", or "пары не найдены".
std::string SearchOutcome(std::size_t pairs);

}  // namespace tampel
