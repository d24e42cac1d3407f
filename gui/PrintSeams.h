// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>

// The moment of a print at which the tests step in. The program links
// PrintSeams.cpp; a test program links a definition of its own in its place
// (a link seam), so that the program has no writable hook.
namespace tampel::seams {

// How long a print runs before its progress dialog shows, as
// QProgressDialog::setMinimumDuration takes it: a print that is done sooner,
// or that Qt expects to be, shows none.
std::chrono::milliseconds PrintProgressDelay();

}  // namespace tampel::seams
