// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "EditorText.h"

#include <utility>

#include "Cp1251.h"
#include "CrystalList.h"
#include "ListText.h"

namespace tampel {
namespace {

// The text with every `from` made `to`, in one pass.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        replaced.append(text, done, at - done).append(to);
        done = at + from.size();
    }
    replaced.append(text, done);
    text = std::move(replaced);
}

}  // namespace

std::optional<std::string> EditorText(std::string_view bytes) {
    std::string text = NormaliseLineBreaks(bytes);
    if (text.size() > CrystalListByteLimit)
        return std::nullopt;
    text = Cp1251ToUtf8(text);
    ReplaceAll(text, "\r\n", "\n");
    return text;
}

std::string ListBytes(std::string_view text) {
    // In the editor's order: the separators, then CR LF and a lone CR, become
    // LF, and every LF then CR LF.
    std::string lines(text);
    ReplaceAll(lines, "\u2029", "\n");
    ReplaceAll(lines, "\u2028", "\n");
    ReplaceAll(lines, "\r\n", "\n");
    ReplaceAll(lines, "\r", "\n");
    ReplaceAll(lines, "\n", "\r\n");
    return Utf8ToCp1251(lines);
}

}  // namespace tampel
