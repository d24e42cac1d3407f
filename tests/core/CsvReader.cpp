// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CsvReader.h"

#include <stdexcept>

namespace tampel::test {
namespace {

[[noreturn]] void Fail(const std::string& what, std::size_t at) {
    throw std::runtime_error("CSV: " + what + " at byte " + std::to_string(at));
}

}  // namespace

// At the top of the loop k stands at the start of a field. Empty text gives no records, while a
// blank line gives a record with one empty field.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t k = 0;
    while (k < text.size()) {
        if (text[k] == '"') {
            for (++k;; ++k) {
                if (k >= text.size())
                    Fail("unterminated quote", k);
                if (text[k] == '"') {
                    // A doubled quote adds one quote and skips both, so "a""b" in quotes reads as
                    // a"b. A single one closes the field.
                    if (k + 1 < text.size() && text[k + 1] == '"') {
                        field += '"';
                        ++k;
                        continue;
                    }
                    ++k;
                    break;
                }
                field += text[k];
            }
        } else {
            while (k < text.size() && text[k] != ',' && text[k] != '\r') {
                if (text[k] == '"' || text[k] == '\n')
                    Fail("stray quote or line feed", k);
                field += text[k++];
            }
        }
        record.push_back(std::move(field));
        // A moved-from string has unspecified content, so it is cleared before reuse.
        field.clear();
        if (k < text.size() && text[k] == ',') {
            ++k;
            continue;
        }
        // This also refuses text after a closing quote, such as "a"b. At the end of the text
        // substr returns fewer than two characters, which fails too.
        if (text.substr(k, 2) != "\r\n")
            Fail("record not ended by CR LF", k);
        k += 2;
        // The first record sets the width for the rest.
        if (!records.empty() && records.front().size() != record.size())
            Fail("record of another length", k);
        records.push_back(std::move(record));
        record.clear();
    }
    // Reached with fields left when the text ends right after a comma, as in "a,".
    if (!record.empty())
        Fail("last record not ended by CR LF", k);
    return records;
}

}  // namespace tampel::test
