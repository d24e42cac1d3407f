// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <vector>

#include "PairMatch.h"

namespace tampel {

// Passes matches on to next with each harmonic's pairs ordered by
// |deviation|, smallest first; equal ones keep the order they came in.
// Holds one harmonic's matches at a time.
class DeviationOrder final : public MatchSink {
public:
    explicit DeviationOrder(MatchSink& next) : next_(next) {}
    void AddMatch(const PairMatch& match) override;
    void EndOfMatches() override;

private:
    void PassOn();

    MatchSink& next_;
    std::vector<PairMatch> harmonic_;
};

}  // namespace tampel
