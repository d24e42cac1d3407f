#pragma once

#include <string>
#include <string_view>

#include "LineSink.h"

namespace tampel {

// The crystal list as the editor shows it: cut at the first NUL, every line
// break made CR LF (a lone CR or a lone LF becomes CR LF; CR LF stays).
std::string NormaliseLineBreaks(std::string_view bytes);

// The crystal list's rows as the editor's save shows them: cut at the first
// NUL; a line ends at CR, LF or CR LF; a break at the very end adds no row,
// every other empty line is an empty row.
void SplitRows(std::string_view bytes, LineSink& rows);

}  // namespace tampel
