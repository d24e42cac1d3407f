// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The program's own moment of a print. Only the seam stands in this file, so
// that a test program's own definition takes its place at link time.
#include "PrintSeams.h"

namespace tampel::seams {

// Half a second: a short print flashes no dialog.
std::chrono::milliseconds PrintProgressDelay() {
    return std::chrono::milliseconds(500);
}

}  // namespace tampel::seams
