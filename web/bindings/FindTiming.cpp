// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FindTiming.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "Median.h"

namespace tampel {

// Repeats one search on the session, timing each run separately, then summarises the times along
// with the row count and report size the last run left there.
std::variant<FindTimes, BadField> TimeFind(WebSession& session, std::string_view intermediate,
                                           std::string_view deviation, SearchOptions options,
                                           int runs) {
    std::vector<double> took;
    // The test comes after the body, so runs of 0 or -3 still gives one time to summarise.
    do {
        const auto start = std::chrono::steady_clock::now();
        const auto found = session.Find(intermediate, deviation, options);
        // Read before the result is checked or stored, so neither adds to the time.
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        if (const auto* bad = std::get_if<BadField>(&found))
            return *bad;
        took.push_back(elapsed.count());
    } while (static_cast<int>(took.size()) < runs);
    return FindTimes{static_cast<int>(took.size()), Median(took),
                     *std::min_element(took.begin(), took.end()), session.RowCount(),
                     session.ReportBytes().size()};
}

}  // namespace tampel
