// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PageMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tampel {

#if defined(__linux__)

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The advice is only a hint: its result is ignored, and the block works with ordinary pages if it
// is refused.
void AdviseHugePages(void* block, std::size_t bytes) {
    if (bytes >= kHugePage)
        madvise(block, bytes, MADV_HUGEPAGE);
}

}  // namespace

void* AllocatePages(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(block, bytes);
    return block;
}

void* ResizePages(void* block, std::size_t oldBytes, std::size_t newBytes) {
    // When the block cannot grow in place its mapping moves, so pointers into the old block must
    // not be used afterwards. On failure the old block stays mapped and still belongs to the
    // caller.
    void* moved = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(moved, newBytes);
    return moved;
}

void FreePages(void* block, std::size_t bytes) {
    munmap(block, bytes);
}

#else

void* AllocatePages(std::size_t bytes) {
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* ResizePages(void* block, std::size_t, std::size_t newBytes) {
    void* moved = std::realloc(block, newBytes);
    // A failed realloc leaves the old block intact, so its owner can still free it.
    if (moved == nullptr)
        throw std::bad_alloc();
    return moved;
}

// The size matters only to munmap in the Linux branch.
void FreePages(void* block, std::size_t) {
    std::free(block);
}

#endif

}  // namespace tampel
