// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <concepts>
#include <cstddef>

#include "IntegerText.h"
#include "LineSink.h"
#include "PairMatch.h"

namespace tampel {

// Writes matches as CSV for a spreadsheet: the header
// "harmonic,rx_hz,tx_hz,deviation_hz" at once, then one record a match.
// The fields are plain integers, so nothing needs quoting; the lines are
// ASCII, which is the same in UTF-8 and Windows-1251. Sink is the sink's own
// class where it is known, so that its calls per record can be inlined.
template <std::derived_from<LineSink> Sink>
class CsvMatches final : public MatchSink {
public:
    explicit CsvMatches(Sink& out) : out_(out) {
        out_.AddLine("harmonic,rx_hz,tx_hz,deviation_hz");
    }

    void AddMatch(const PairMatch& match) override {
        constexpr std::size_t kLongest = 4 * MaxIntegerLength + 3;  // four integers, three commas
        char own[kLongest];
        char* const record = out_.LineRoom(kLongest, own);
        char* at = WriteInteger(record, match.harmonic);
        *at++ = ',';
        at = WriteInteger(at, match.rx);
        *at++ = ',';
        at = WriteInteger(at, match.tx);
        *at++ = ',';
        at = WriteInteger(at, match.deviation);
        out_.AddLine({record, static_cast<std::size_t>(at - record)});
    }

private:
    Sink& out_;
};

}  // namespace tampel
