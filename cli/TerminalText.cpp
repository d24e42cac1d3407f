// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "TerminalText.h"

#include <cstdio>

namespace tampel {
namespace {

void AppendEscape(std::string& text, unsigned code) {
    // Holds a backslash, 'x', two hex digits and the NUL; both callers pass codes below 0x100.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", code);
    text += escape;
}

}  // namespace

std::string EscapeControls(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Zero at the end of the text, so a final lone 0xC2 is copied as it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(text, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080-U+009F, the C1 controls, in UTF-8.
            AppendEscape(text, next);
            // The pair becomes one escape: C2 9B gives \x9B, as the second byte equals the code
            // point here.
            ++i;
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

}  // namespace tampel
