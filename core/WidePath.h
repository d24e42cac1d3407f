// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace tampel {

// A UTF-8 path as the wide-character calls of Windows take it.
std::wstring WidePath(const std::string& utf8);

// Wide text from Windows (a path, an argument) in UTF-8.
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace tampel
