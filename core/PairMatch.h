// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "CrystalList.h"

namespace tampel {

// Where the receiver's local oscillator sits: below the signal (the crystal
// pairs with n x TX - IF) or above it (n x TX + IF).
enum class Side { Low, High };

// The receiver crystal a transmitter crystal at harmonic n calls for, exactly.
inline std::int64_t IdealReceiver(int harmonic, Frequency tx, Frequency intermediate, Side side) {
    const std::int64_t product = std::int64_t{harmonic} * tx;
    return side == Side::Low ? product - intermediate : product + intermediate;
}

// One crystal pair the search found. deviation is RX less the ideal
// receiver crystal; it lies within the permitted deviation, so it always
// fits a Frequency. The positions are the crystals' 0-based places in the
// searched table, or -1 where the match was read back from a list's text.
struct PairMatch {
    int harmonic = 0;
    Frequency tx = 0;
    Frequency rx = 0;
    Frequency deviation = 0;
    Side side = Side::Low;
    int txPosition = -1;
    int rxPosition = -1;

    friend bool operator==(const PairMatch&, const PairMatch&) = default;
};

// Where the search hands each match the moment it has it, harmonic by
// harmonic in ascending order, and then says that no more will come.
class MatchSink {
public:
    virtual ~MatchSink() = default;
    virtual void AddMatch(const PairMatch& match) = 0;
    virtual void EndOfMatches() {}
};

}  // namespace tampel
