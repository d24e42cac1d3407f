// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <vector>

#include "CrystalList.h"
#include "PairMatch.h"
#include "VectorState.h"

namespace tampel {

// Every ordered pair (TX, RX) of the table, i = j included, and harmonic
// n = FirstHarmonic..LastHarmonic whose RX lies within D of the ideal receiver crystal
// (n x TX - IF on the low side, n x TX + IF on the high side), computed
// exactly. Matches go to sink by harmonic, then by TX's and RX's table
// positions; then sink hears EndOfMatches. A negative D matches nothing.
void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation, Side side,
               MatchSink& sink);

// The same search into a sink whose class is known, so that its AddMatch is
// called directly and can be inlined: a call through the sink's table for
// each of a million matches is dear, in WebAssembly most of all.
template <std::derived_from<MatchSink> Sink>
void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation, Side side,
               Sink& sink) {
    // The search, the sinks' line stores and writers all run from here.
    ClearVectorState();
    const int count = table.CrystalCount;
    const Frequency* freq = table.CrystalFreq.data();
    // Sorted frequencies tell at once whether a transmitter has any receiver
    // in range; most have none, and their row scan is skipped.
    std::vector<Frequency> sorted(freq, freq + count);
    std::sort(sorted.begin(), sorted.end());

    PairMatch match;
    match.side = side;
    for (int n = FirstHarmonic; n <= LastHarmonic; ++n) {
        match.harmonic = n;
        for (int i = 0; i < count; ++i) {
            const std::int64_t ideal = IdealReceiver(n, freq[i], intermediate, side);
            const std::int64_t lo = ideal - deviation;
            const std::int64_t hi = ideal + deviation;
            const auto first =
                std::lower_bound(sorted.begin(), sorted.end(), lo,
                                 [](Frequency f, std::int64_t bound) { return f < bound; });
            if (first == sorted.end() || *first > hi)
                continue;
            match.tx = freq[i];
            match.txPosition = i;
            for (int j = 0; j < count; ++j) {
                if (freq[j] < lo || freq[j] > hi)
                    continue;
                match.rx = freq[j];
                match.rxPosition = j;
                match.deviation = static_cast<Frequency>(freq[j] - ideal);
                sink.AddMatch(match);
            }
        }
    }
    sink.EndOfMatches();
}

}  // namespace tampel
