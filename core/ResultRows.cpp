// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ResultRows.h"

#include <algorithm>
#include <utility>

namespace tampel {

ResultRows::ResultRows(Frequency intermediate, Side side, std::vector<HarmonicGroup> groups)
    : intermediate_(intermediate), side_(side), groups_(std::move(groups)) {}

std::optional<HarmonicGroup> ResultRows::GroupOf(std::size_t row) const {
    // Finds the first group whose header lies beyond row, so the group just before it is the only
    // candidate. This needs groups_ in rising order of headerRow.
    const auto after = std::upper_bound(
        groups_.begin(), groups_.end(), row,
        [](std::size_t r, const HarmonicGroup& group) { return r < group.headerRow; });
    if (after == groups_.begin())
        return std::nullopt;
    const HarmonicGroup& group = *std::prev(after);
    // A group covers its header and its pairs, both ends included. With headerRow 4 and 3 pairs,
    // rows 4 to 7 belong to it and row 8 does not.
    if (row > group.headerRow + group.pairs)
        return std::nullopt;
    return group;
}

std::optional<PairMatch> ResultRows::Match(int harmonic, std::string_view line) const {
    const auto pair = ReadReportPair(line);
    if (!pair)
        return std::nullopt;
    PairMatch match;
    match.harmonic = harmonic;
    match.tx = pair->tx;
    match.rx = pair->rx;
    match.side = side_;
    // The sign is kept: negative means that the crystal lies below the ideal receiver frequency.
    match.deviation =
        static_cast<Frequency>(pair->rx - IdealReceiver(harmonic, pair->tx, intermediate_, side_));
    return match;
}

std::optional<PairMatch> ResultRows::MatchAt(std::size_t row, std::string_view line) const {
    const auto group = GroupOf(row);
    if (!group || row == group->headerRow)
        return std::nullopt;
    return Match(group->harmonic, line);
}

void ResultRows::Replay(const LineStore& report, MatchSink& sink) const {
    // One walk through the text: finding each line on its own would scan
    // its block again for every line.
    std::string_view rest = report.Text();
    // The group only moves forward as row grows, so one pass serves both the text and the groups.
    auto group = groups_.begin();
    for (std::size_t row = 0; !rest.empty(); ++row) {
        // Relies on every line, the last one included, ending in CR LF.
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        while (group != groups_.end() && row > group->headerRow + group->pairs)
            ++group;
        if (group == groups_.end())
            break;
        if (row == group->headerRow)
            continue;
        // A line that does not read as a pair is passed over, and the walk goes on.
        if (const auto match = Match(group->harmonic, line))
            sink.AddMatch(*match);
    }
    // Reached for an empty report and after the early break too, so the sink hears the end on each
    // normal return.
    sink.EndOfMatches();
}

}  // namespace tampel
