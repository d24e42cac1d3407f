// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tampel {

// Makes sure descriptors 0, 1 and 2 are open, putting /dev/null on any that
// a program was started without, so that no file the program opens later
// (a save's) becomes its standard input, output or error, where a message
// would land in it. Called first in main. On Windows, where files are saved
// through handles of their own, it does nothing.
void OpenClosedStandardDescriptors() noexcept;

}  // namespace tampel
