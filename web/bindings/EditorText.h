// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tampel {

// A crystal list's bytes as the editor shows them (UTF-8): cut at the first
// NUL, decoded from Windows-1251, every line break "\n". Nothing when the
// text would save to more than CrystalListByteLimit bytes, which the editor
// refuses to hold.
std::optional<std::string> EditorText(std::string_view bytes);

// The editor's text (UTF-8) as the editor saves it: every line break
// ("\r\n", "\r", "\n", U+2028, U+2029) CR LF, the rest in Windows-1251,
// with '?' for a character the code page cannot hold.
std::string ListBytes(std::string_view text);

}  // namespace tampel
