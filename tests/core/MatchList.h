// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PairMatch.h"

namespace tampel {

// How a failed expectation shows a match.
inline void PrintTo(const PairMatch& m, std::ostream* out) {
    *out << "{n=" << m.harmonic << " tx=" << m.tx << " rx=" << m.rx << " dev=" << m.deviation
         << (m.side == Side::Low ? " low" : " high") << " at " << m.txPosition << ","
         << m.rxPosition << "}";
}

namespace test {

// Keeps every match it is given, and whether the end was announced.
class MatchList final : public MatchSink {
public:
    void AddMatch(const PairMatch& match) override {
        EXPECT_FALSE(ended) << "a match after the end";
        matches.push_back(match);
    }
    void EndOfMatches() override { ended = true; }

    std::vector<PairMatch> matches;
    bool ended = false;
};

}  // namespace test
}  // namespace tampel
