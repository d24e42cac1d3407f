// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

// Lets the C library's allocator keep freed memory for reuse instead of
// handing large blocks back to the system as soon as they are freed: Qt's
// PDF output allocates and frees a large block for every page, and a long
// report then spends most of its time growing and trimming the heap. Call
// once at start-up, before anything else allocates. Does nothing where the C
// library has no such settings.
void TuneAllocator();
