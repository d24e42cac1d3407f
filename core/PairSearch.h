#pragma once

#include "CrystalList.h"
#include "PairMatch.h"

namespace tampel {

// Every ordered pair (TX, RX) of the table, i = j included, and harmonic
// n = FirstHarmonic..LastHarmonic whose RX lies within D of the ideal receiver crystal
// (n x TX - IF on the low side, n x TX + IF on the high side), computed
// exactly. Matches go to sink by harmonic, then by TX's and RX's table
// positions; then sink hears EndOfMatches. A negative D matches nothing.
void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation, Side side,
               MatchSink& sink);

}  // namespace tampel
