// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tampel::fuzz {

// Ends the run at once when what a target asserts does not hold, saying
// what; libFuzzer then keeps the input as a crash.
inline void Expect(bool holds, std::string_view what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz expectation failed: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

// The bytes libFuzzer hands over, as text.
inline std::string_view AsText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tampel::fuzz
