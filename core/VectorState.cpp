// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "VectorState.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tampel {

#if defined(__x86_64__)

namespace {

// Built for AVX on its own, so that the rest of the program needs none.
__attribute__((target("avx"))) void ZeroUpperHalves() {
    _mm256_zeroupper();
}

// Whether the processor has AVX and the system keeps its state (libgcc
// checks XGETBV too).
bool HasAvx() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return has;
}

}  // namespace

void ClearVectorState() {
    if (HasAvx())
        ZeroUpperHalves();
}

#else

void ClearVectorState() {}

#endif

}  // namespace tampel
