// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tampel {

// Makes sure descriptors 0, 1 and 2 are open, so that no file the program
// opens later (a save's) becomes its standard input, output or error, where
// a message would land in it. A closed one gets /dev/null, opened the other
// way round (standard input for writing, the others for reading), so that
// using it still fails as a closed one does: a report to a closed standard
// output is still a write error. Called first in main. On Windows, where
// files are saved through handles of their own, it does nothing.
void OpenClosedStandardDescriptors() noexcept;

}  // namespace tampel
