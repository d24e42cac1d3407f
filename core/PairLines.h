// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CrystalList.h"
#include "LineSink.h"
#include "PairMatch.h"

namespace tampel {

// A harmonic's run of rows in a result list: its header and the pairs below.
struct HarmonicGroup {
    int harmonic = 0;
    std::size_t headerRow = 0;
    std::size_t pairs = 0;
};

// Writes matches of a search of `table` as the window's lines, in step: a
// result line ("RX / TX") to results and a report line ("RX->RX     TX->TX")
// to report, each harmonic's first match preceded by its two header lines.
// Matches must carry their table positions and come harmonic by harmonic.
class PairLines final : public MatchSink {
public:
    PairLines(const CrystalTable& table, LineSink& results, LineSink& report);
    void AddMatch(const PairMatch& match) override;

    // Where each harmonic's rows stand in results, in the order written.
    const std::vector<HarmonicGroup>& Groups() const { return groups_; }

private:
    void AddHeaders(int harmonic);
    // Makes the pieces of the crystal at table position i.
    void Prepare(std::size_t i);

    // A piece of a pair line in a block of fixed size: appending it takes a
    // few fixed-size moves instead of a copy call of its own.
    template <std::size_t N>
    struct Piece {
        std::array<char, N> bytes{};
        std::uint8_t size = 0;
    };

    // Per table position: the crystal's text, and the start of each pair
    // line with that crystal as RX ("RX / ", "RX->RX     TX->"), so that a
    // line is built from two pieces. Made when the crystal first pairs (an
    // empty text is one not made yet): most crystals of a real list never do.
    std::vector<Piece<16>> texts_;
    std::vector<Piece<16>> resultStarts_;
    std::vector<Piece<32>> reportStarts_;
    const CrystalTable& table_;
    LineSink& results_;
    LineSink& report_;
    std::vector<HarmonicGroup> groups_;
    int harmonic_ = 0;
};

// RX and TX of a result pair line; nothing for any other line.
struct ResultPair {
    Frequency rx;
    Frequency tx;
};
std::optional<ResultPair> ReadResultPair(std::string_view line);

}  // namespace tampel
