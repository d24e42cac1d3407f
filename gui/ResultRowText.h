// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>

#include "LineStore.h"
#include "ResultRows.h"

// The tooltip of result row `row`, whose report line is `line`: a pair in
// full ("3 × 9230000 − 465000 = 27225000 Гц; RX 27225000 Гц; отклонение 0 Гц"),
// or how many pairs a harmonic's header heads; empty for any other row.
QString ResultToolTip(const tampel::ResultRows& rows, int row, std::string_view line);

// What result row `row`, whose report line is `line`, stands for, as a
// screen reader says it: a pair ("приёмник 26690000 Гц, передатчик
// 27155000 Гц, гармоника 3, отклонение −40 Гц") or a harmonic's header
// ("гармоника 3, 2 пары"); empty for any other row.
QString ResultDescription(const tampel::ResultRows& rows, int row, std::string_view line);

// The outcome of a search that ran to its end and found `pairs` pairs:
// "найдено пар: 4", or "пары не найдены".
QString SearchOutcome(std::size_t pairs);

// The whole result as CSV (a header, then a record a pair, each ended by
// CR LF), as tampel-find --format csv writes it: ASCII, so the same bytes in
// UTF-8.
QByteArray ResultCsv(const tampel::ResultRows& rows, const tampel::LineStore& report);
