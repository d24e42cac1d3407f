// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tampel::test {

// Reads CSV by RFC 4180: records end with CR LF (the last one too), fields
// are separated by commas and may be quoted, with "" for a quote inside.
// Throws std::runtime_error on anything else: a bare CR or LF, a quote in
// an unquoted field, an unterminated quote, records of unequal length.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text);

}  // namespace tampel::test
