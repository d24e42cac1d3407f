// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The pieces the pair lines of a search of `table` are joined from, per
// table position: the crystal's text, and the start of each pair line with
// that crystal as RX ("RX / ", "RX->RX     TX->"), so that a line is two
// pieces. A crystal's pieces are made when it first pairs: most crystals of
// a real list never do.
class PairLinePieces {
public:
    // A piece in a block of fixed size: appending it takes a few fixed-size
    // moves instead of a copy call of its own.
    template <std::size_t N>
    struct Piece {
        std::array<char, N> bytes{};
        std::uint8_t size = 0;
    };

    // Room for a pair line: the longest is 4 + 11 + 9 + 11 characters, and
    // the blocks it is joined from take 32 + 16.
    static constexpr std::size_t kLineRoom = 64;

    explicit PairLinePieces(const CrystalTable& table);

    // Makes the pieces of the crystal at table position i unless they are.
    void Prepare(std::size_t i) {
        if (texts_[i].size == 0)
            Make(i);
    }
    // The pieces of a crystal that Prepare made.
    const Piece<16>& Text(std::size_t i) const { return texts_[i]; }
    const Piece<16>& ResultStart(std::size_t i) const { return resultStarts_[i]; }
    const Piece<32>& ReportStart(std::size_t i) const { return reportStarts_[i]; }

    // Joins the whole blocks of start and tail at room, kLineRoom bytes;
    // returns the line.
    template <std::size_t N, std::size_t M>
    static std::string_view Join(char* room, const Piece<N>& start, const Piece<M>& tail) {
        std::memcpy(room, start.bytes.data(), N);
        std::memcpy(room + start.size, tail.bytes.data(), M);
        return {room, std::size_t{start.size} + tail.size};
    }

private:
    void Make(std::size_t i);

    std::vector<Piece<16>> texts_;  // an empty text is one not made yet
    std::vector<Piece<16>> resultStarts_;
    std::vector<Piece<32>> reportStarts_;
    const CrystalTable& table_;
};

// A harmonic's two header lines: the result list's "         N Гармоника"
// and the report's, 7 blanks further in (Windows-1251).
class HarmonicHeaders {
public:
    explicit HarmonicHeaders(int harmonic);
    std::string_view Result() const;
    std::string_view Report() const { return {text_, size_}; }

private:
    char text_[48];  // the report's: 16 blanks, the number (11 at most), 10 bytes of word
    std::size_t size_;
};

// Writes matches of a search of `table` as the window's lines, in step: a
// result line ("RX / TX") to results and a report line ("RX->RX     TX->TX")
// to report, each harmonic's first match preceded by its two header lines.
// Matches must carry their table positions and come harmonic by harmonic.
// Results and Report are the sinks' own classes where they are known, so
// that their calls per line can be inlined, or left out for a sink that
// keeps nothing.
template <std::derived_from<LineSink> Results, std::derived_from<LineSink> Report>
class PairLines final : public MatchSink {
public:
    PairLines(const CrystalTable& table, Results& results, Report& report)
        : pieces_(table), results_(results), report_(report) {}

    void AddMatch(const PairMatch& match) override {
        if (match.harmonic != harmonic_)
            AddHeaders(match.harmonic);
        const auto rx = static_cast<std::size_t>(match.rxPosition);
        const auto tx = static_cast<std::size_t>(match.txPosition);
        pieces_.Prepare(rx);
        pieces_.Prepare(tx);
        // Each line is built in its sink's own memory where it gives some.
        char own[PairLinePieces::kLineRoom];
        results_.AddLine(PairLinePieces::Join(results_.LineRoom(PairLinePieces::kLineRoom, own),
                                              pieces_.ResultStart(rx), pieces_.Text(tx)));
        report_.AddLine(PairLinePieces::Join(report_.LineRoom(PairLinePieces::kLineRoom, own),
                                             pieces_.ReportStart(rx), pieces_.Text(tx)));
        ++groups_.back().pairs;
    }

    // Where each harmonic's rows stand in results, in the order written.
    const std::vector<HarmonicGroup>& Groups() const { return groups_; }

private:
    void AddHeaders(int harmonic) {
        const std::size_t row =
            groups_.empty() ? 0 : groups_.back().headerRow + 1 + groups_.back().pairs;
        groups_.push_back({harmonic, row, 0});
        harmonic_ = harmonic;
        const HarmonicHeaders headers(harmonic);
        results_.AddLine(headers.Result());
        report_.AddLine(headers.Report());
    }

    PairLinePieces pieces_;
    Results& results_;
    Report& report_;
    std::vector<HarmonicGroup> groups_;
    int harmonic_ = 0;
};

// RX and TX of a report pair line ("RX->RX     TX->TX"); nothing for any
// other line.
struct ReportPair {
    Frequency rx;
    Frequency tx;
};
std::optional<ReportPair> ReadReportPair(std::string_view line);

// The result list's line that PairLines writes in step with report line
// `line`: "RX / TX" for a pair, the header 7 blanks further out for a
// harmonic's header. Any other line is returned as it is.
std::string ResultLineOf(std::string_view line);

}  // namespace tampel
