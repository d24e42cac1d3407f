// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "DeviationOrder.h"

#include <algorithm>
#include <cstdint>

namespace tampel {

void DeviationOrder::AddMatch(const PairMatch& match) {
    // A change of harmonic releases the matches held so far, so each harmonic's matches must
    // arrive together.
    if (!harmonic_.empty() && harmonic_.front().harmonic != match.harmonic)
        PassOn();
    harmonic_.push_back(match);
}

void DeviationOrder::EndOfMatches() {
    // No later match comes to release the last harmonic, so it goes out before next_ hears the
    // end.
    PassOn();
    next_.EndOfMatches();
}

void DeviationOrder::PassOn() {
    const auto distance = [](const PairMatch& m) {
        // Widened before negating, as -2147483648 has no positive counterpart in 32 bits.
        return m.deviation < 0 ? -std::int64_t{m.deviation} : std::int64_t{m.deviation};
    };
    std::stable_sort(
        harmonic_.begin(), harmonic_.end(),
        [&](const PairMatch& a, const PairMatch& b) { return distance(a) < distance(b); });
    for (const PairMatch& match : harmonic_)
        next_.AddMatch(match);
    harmonic_.clear();
}

}  // namespace tampel
