// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "WebSession.h"

namespace tampel {

// How long a search and its report took, in milliseconds of a steady clock.
struct FindTimes {
    int runs = 0;
    double medianMs = 0;
    double minMs = 0;
    std::size_t rowCount = 0;
    std::size_t reportBytes = 0;
};

// Runs session.Find `runs` times (at least once), each timed alone, and
// leaves the last one's result in session; or the field that stopped it.
std::variant<FindTimes, BadField> TimeFind(WebSession& session, std::string_view intermediate,
                                           std::string_view deviation, SearchOptions options,
                                           int runs);

}  // namespace tampel
