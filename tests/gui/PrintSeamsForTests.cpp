// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The print's moment for the window tests, in place of the program's own.
#include "PrintSeams.h"

namespace tampel::seams {

// None: a print's progress dialog shows on its second page, however fast the
// machine prints, so that a test can press its Cancel button.
std::chrono::milliseconds PrintProgressDelay() {
    return std::chrono::milliseconds(0);
}

}  // namespace tampel::seams
