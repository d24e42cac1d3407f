// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace tampel {
namespace {

// A terminal acts on C0 and C1 controls in UTF-8 and, in its 8-bit mode, on a
// lone byte 0x80-0x9F (0x9B is CSI): all of them are shown as escapes.
TEST(EscapeControls, ShowsControlsAndMalformedBytesAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    for (const Case& c : {
             Case{"/nonexist/\x9B"
                  "2J",
                  "/nonexist/\\x9B2J"},
             Case{"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
             Case{"\xC2\x9B"
                  "2J",
                  "\\x9B2J"},
             Case{"\xC2", "\\xC2"},
             Case{"\xE2\x80", "\\xE2\\x80"},
             Case{"\xC0\x9B", "\\xC0\\x9B"},
             Case{"\xED\xA0\x80", "\\xED\\xA0\\x80"},
             Case{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
             Case{"Гц\u00A0\u2116 \U0010FFFF", "Гц\u00A0\u2116 \U0010FFFF"},
         }) {
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace tampel
