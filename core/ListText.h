// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineSink.h"

namespace tampel {

// The editor holds at most CrystalListByteLimit bytes of the list as saved;
// more is refused with this message.
inline constexpr const char* EditorOverCapacity = "Text exceeds memo capacity";

// The first maxBytes bytes of the regular file fileName, as the editor and
// the reload of the crystal list read it; opening never waits, so a FIFO or
// a device fails at once. Throws FileStreamError "Cannot open file
// <fileName>", or StreamReadError when a read fails.
std::string ReadListFile(const std::string& fileName, std::size_t maxBytes);

// The crystal list as the editor shows it: cut at the first NUL, every line
// break made CR LF (a lone CR or a lone LF becomes CR LF; CR LF stays).
std::string NormaliseLineBreaks(std::string_view bytes);

// The crystal list's rows as the editor's save shows them: cut at the first
// NUL; a line ends at CR, LF or CR LF; a break at the very end adds no row,
// every other empty line is an empty row.
void SplitRows(std::string_view bytes, LineSink& rows);

}  // namespace tampel
