// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace tampel {

// UTF-8 text made safe to write to a terminal: every control character
// (0x00-0x1F, 0x7F, U+0080-U+009F) becomes the escape \xNN of its code, so a
// quoted crystal list line cannot move the cursor or change colours. Other
// bytes pass as they are.
std::string EscapeControls(std::string_view utf8);

}  // namespace tampel
