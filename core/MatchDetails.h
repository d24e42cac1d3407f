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

}  // namespace tampel
