// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tampel {

// Marks the upper halves of the vector registers clean (vzeroupper) on
// processors with AVX; does nothing on others. Code that ran before (a
// widget's painting, for one) can leave them dirty, and then every SSE
// instruction of the search and every small call into the C library's
// AVX-512 copy pays the processor's SSE/AVX transition penalty, which made
// a large search up to nine times slower depending on what ran before it.
// Call it where a hot path begins.
void ClearVectorState();

}  // namespace tampel
