// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CsvMatches.h"

#include <charconv>

namespace tampel {

CsvMatches::CsvMatches(LineSink& out) : out_(out) {
    out_.AddLine("harmonic,rx_hz,tx_hz,deviation_hz");
}

void CsvMatches::AddMatch(const PairMatch& match) {
    char record[48];  // four integers of up to 11 characters and three commas
    char* end = record;
    for (const long value :
         {long{match.harmonic}, long{match.rx}, long{match.tx}, long{match.deviation}}) {
        if (end != record)
            *end++ = ',';
        end = std::to_chars(end, record + sizeof record, value).ptr;
    }
    out_.AddLine({record, static_cast<std::size_t>(end - record)});
}

}  // namespace tampel
