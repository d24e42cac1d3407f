// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PairSearch.h"

namespace tampel {

void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation, Side side,
               MatchSink& sink) {
    FindPairs<MatchSink>(table, intermediate, deviation, side, sink);
}

}  // namespace tampel
