#pragma once

#include <cstddef>

namespace tampel {

// Raw memory for the large line buffers. Touching fresh memory costs far
// more than filling it, so on Linux large blocks ask for transparent huge
// pages and grow by remapping, never by copying.
void* AllocatePages(std::size_t bytes);
void* ResizePages(void* block, std::size_t oldBytes, std::size_t newBytes);
void FreePages(void* block, std::size_t bytes);

}  // namespace tampel
