// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "PageMemory.h"

namespace tampel {

// A growable array of plain values on page memory. clear() keeps the
// capacity, so a buffer filled once is reused without touching new pages.
template <typename T>
class PagedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PagedArray() = default;
    PagedArray(const PagedArray&) = delete;
    PagedArray& operator=(const PagedArray&) = delete;
    PagedArray(PagedArray&& other) noexcept { swap(other); }
    PagedArray& operator=(PagedArray&& other) noexcept {
        swap(other);
        return *this;
    }
    ~PagedArray() {
        if (data_ != nullptr)
            FreePages(data_, capacity_ * sizeof(T));
    }

    void swap(PagedArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    // Makes room for count more values at the end and returns where they
    // go; the caller writes them.
    T* extend(std::size_t count) {
        if (count > capacity_ - size_)
            grow(size_ + count);
        T* const added = data_ + size_;
        size_ += count;
        return added;
    }
    // Makes room for count more values at the end without adding them:
    // what is written there is added by an extend() that fits in it.
    T* room(std::size_t count) {
        if (count > capacity_ - size_)
            grow(size_ + count);
        return data_ + size_;
    }
    void push_back(T value) { *extend(1) = value; }
    void clear() { size_ = 0; }

    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    // A list of a few lines keeps a few small pages. Past kSmallBytes the
    // block moves once into a block of whole huge pages, which are faulted
    // in 2 MiB at a time, and from there grows by remapping.
    static constexpr std::size_t kFirstBytes = std::size_t{4} << 10;
    static constexpr std::size_t kSmallBytes = std::size_t{16} << 10;
    static constexpr std::size_t kFirstLargeBytes = std::size_t{2} << 20;

    void grow(std::size_t needed) {
        const std::size_t oldBytes = capacity_ * sizeof(T);
        std::size_t bytes = oldBytes == 0 ? kFirstBytes : oldBytes * 2;
        while (bytes < needed * sizeof(T))
            bytes *= 2;
        if (bytes > kSmallBytes && bytes < kFirstLargeBytes)
            bytes = kFirstLargeBytes;
        void* block;
        if (data_ == nullptr) {
            block = AllocatePages(bytes);
        } else if (oldBytes <= kSmallBytes && bytes > kSmallBytes) {
            block = AllocatePages(bytes);
            std::memcpy(block, data_, size_ * sizeof(T));
            FreePages(data_, oldBytes);
        } else {
            block = ResizePages(data_, oldBytes, bytes);
        }
        data_ = static_cast<T*>(block);
        capacity_ = bytes / sizeof(T);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tampel
