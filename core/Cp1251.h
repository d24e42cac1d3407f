// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tampel {

// Windows-1251 is the program's 8-bit text: the crystal list, the result and
// report lines, the captions. Every byte maps to one code point and back;
// 0x98, unassigned in the code page, maps to U+0098.
std::string Cp1251ToUtf8(std::string_view bytes);

// Code points the code page cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// The text in the code page when every code point has a place in it;
// nothing for malformed UTF-8 or a code point it cannot hold, so that no
// character is replaced unseen.
std::optional<std::string> ExactCp1251(std::string_view utf8);

// The text with each byte that is not part of well-formed UTF-8 shown as
// the escape \xNN of its value; well-formed text comes back as it was.
std::string EscapeMalformedUtf8(std::string_view utf8);

// The error display ends a message with a full stop unless its last 8-bit
// code is a full stop or below it (punctuation, blanks, controls). UTF-8
// gives the same answer as Windows-1251: both end non-ASCII text in bytes
// from 0x80 upward.
std::string WithFullStop(std::string message);

}  // namespace tampel
