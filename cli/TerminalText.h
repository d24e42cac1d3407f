// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace tampel {

// Text made safe to write to a terminal: every control character (0x00-0x1F,
// 0x7F, U+0080-U+009F) becomes the escape \xNN of its code, and every byte
// that is not part of well-formed UTF-8 (a lone 0x9B, which a terminal reads
// as CSI, among them) the escape \xNN of its value, so a quoted crystal list
// line or file name cannot move the cursor or change colours. Well-formed
// text without controls passes as it is.
std::string EscapeControls(std::string_view text);

}  // namespace tampel
