// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "TerminalText.h"

#include <cstdio>

#include "Cp1251.h"

namespace tampel {
namespace {

void AppendEscape(std::string& text, unsigned code) {
    // Holds a backslash, 'x', two hex digits and the NUL; both callers pass codes below 0x100.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", code);
    text += escape;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    // The malformed bytes escaped first leave well-formed UTF-8, in which a
    // C1 control can only be the two bytes C2 80-9F.
    const std::string utf8 = EscapeMalformedUtf8(text);
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(shown, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080-U+009F, the C1 controls, in UTF-8.
            AppendEscape(shown, next);
            ++i;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace tampel
