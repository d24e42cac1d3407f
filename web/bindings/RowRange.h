// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace tampel {

// Rows begin .. end - 1 of a list.
struct RowRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The rows first .. first + count - 1, as a page asks for them in
// JavaScript numbers, that a list of rowCount rows has: fractions are cut,
// a negative or non-number first is 0 and such a count none.
RowRange RowsWithin(double first, double count, std::size_t rowCount);

}  // namespace tampel
