// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace tampel {

// Raw memory for the line buffers. Touching fresh memory costs far more
// than filling it, so on Linux blocks of 2 MiB and more ask for transparent
// huge pages, and blocks grow by remapping rather than by copying.
void* AllocatePages(std::size_t bytes);
void* ResizePages(void* block, std::size_t oldBytes, std::size_t newBytes);
void FreePages(void* block, std::size_t bytes);

}  // namespace tampel
