// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

/// An allocator for a load's few big arrays that lets the kernel back them with huge pages.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace quillet {

namespace detail {

/// Arrays at least this big are mapped on their own; smaller ones come from the heap.
inline constexpr std::size_t kHugePageArrayBytes = std::size_t{1} << 20;

/// A mapping of `bytes` that begins on a huge-page boundary, its whole huge pages advised to the
/// kernel as such; throws std::bad_alloc when there is no memory for it.
void* mapHugePageArray(std::size_t bytes);
/// Unmaps what mapHugePageArray(bytes) gave.
void unmapHugePageArray(void* array, std::size_t bytes);

}  // namespace detail

/// The allocator of the arrays a load fills element by element right after reserving them (the
/// details of 40 000 tracks are 4 MB): every 4 KiB page of fresh memory costs a page fault when
/// it is first written, and in a process that has just started every page is fresh, so that
/// faults took over a third of the first load. Such an array gets a mapping of its own that
/// begins on a 2 MiB boundary, its whole 2 MiB pieces advised as huge pages (one fault each
/// instead of 512) and the rest left in small pages, so that no memory is taken beyond the
/// array's own. Where the kernel gives no huge pages (transparent huge pages off) the array
/// simply gets small ones. Smaller arrays come from the heap as with std::allocator. Stateless:
/// any two compare equal, and arrays move between vectors as with std::allocator.
template <typename T> class HugePageAllocator {
  public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::kHugePageArrayBytes)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(detail::mapHugePageArray(bytes));
    }

    void deallocate(T* array, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::kHugePageArrayBytes)
            std::allocator<T>().deallocate(array, n);
        else
            detail::unmapHugePageArray(array, bytes);
    }

    template <typename U> friend bool operator==(const HugePageAllocator&, const HugePageAllocator<U>&) noexcept
    {
        return true;
    }
};

}  // namespace quillet
