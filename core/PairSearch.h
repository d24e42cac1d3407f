#pragma once

#include "CrystalList.h"
#include "LineSink.h"

namespace tampel {

// Every ordered pair (TX, RX) of the table and harmonic n = 1..11 with
// RX - D <= n * TX - IF <= RX + D, computed exactly. Grouped by harmonic,
// then by TX's and RX's table positions; each harmonic with pairs starts
// with a header. Each match adds a result line ("RX / TX") to results and a
// report line ("RX->RX     TX->TX") to report, in step.
void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation,
               LineSink& results, LineSink& report);

}  // namespace tampel
