// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "LineStore.h"
#include "PairLines.h"
#include "PairMatch.h"

namespace tampel {

// What the rows of a result list stand for, read back from the report lines
// written in step with them and the harmonic groups that PairLines left, so
// that nothing per row is kept while the search runs.
class ResultRows {
public:
    ResultRows() = default;
    ResultRows(Frequency intermediate, Side side, std::vector<HarmonicGroup> groups);

    Frequency Intermediate() const { return intermediate_; }
    // The group whose header or pair `row` is; nothing for a row beyond them.
    std::optional<HarmonicGroup> GroupOf(std::size_t row) const;
    // The match that pair row `row`, whose report line is `line`, shows;
    // nothing for a header or a row beyond the groups.
    std::optional<PairMatch> MatchAt(std::size_t row, std::string_view line) const;
    // Hands the match of every pair line of `report`, in order, to sink,
    // then EndOfMatches.
    void Replay(const LineStore& report, MatchSink& sink) const;

private:
    std::optional<PairMatch> Match(int harmonic, std::string_view line) const;

    Frequency intermediate_ = 0;
    Side side_ = Side::Low;
    std::vector<HarmonicGroup> groups_;
};

}  // namespace tampel
