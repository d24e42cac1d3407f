// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "LineSink.h"
#include "PairMatch.h"

namespace tampel {

// Writes matches as CSV for a spreadsheet: the header
// "harmonic,rx_hz,tx_hz,deviation_hz" at once, then one record a match.
// The fields are plain integers, so nothing needs quoting; the lines are
// ASCII, which is the same in UTF-8 and Windows-1251.
class CsvMatches final : public MatchSink {
public:
    explicit CsvMatches(LineSink& out);
    void AddMatch(const PairMatch& match) override;

private:
    LineSink& out_;
};

}  // namespace tampel
