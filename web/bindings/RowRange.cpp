// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "RowRange.h"

namespace tampel {
namespace {

// The whole rows in value, at most limit; 0 for a negative value or NaN.
std::size_t WholeRows(double value, std::size_t limit) {
    if (!(value > 0))
        return 0;
    return value >= static_cast<double>(limit) ? limit : static_cast<std::size_t>(value);
}

}  // namespace

RowRange RowsWithin(double first, double count, std::size_t rowCount) {
    const std::size_t begin = WholeRows(first, rowCount);
    return {begin, begin + WholeRows(count, rowCount - begin)};
}

}  // namespace tampel
