// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/huge_page_allocator.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <sys/mman.h>
#include <unistd.h>

namespace quillet::detail {

namespace {

// The huge page of x86-64 and of arm64 with 4 KiB pages; elsewhere the advice is for nothing.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t pageSize()
{
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundUp(std::size_t bytes, std::size_t to)
{
    return (bytes + to - 1) / to * to;
}

/// How much of the huge pages an array of `bytes` is advised: its whole huge pages, and the
/// one over its tail when the tail fills half of it. A smaller tail stays in small pages, as a
/// huge page over it would take memory the array never uses.
std::size_t hugeLength(std::size_t bytes)
{
    return (bytes + kHugePage / 2) / kHugePage * kHugePage;
}

/// The mapping of an array of `bytes`: to the end of its last huge page or of its last page.
std::size_t mappedLength(std::size_t bytes)
{
    return std::max(roundUp(bytes, pageSize()), hugeLength(bytes));
}

}  // namespace

void* mapHugePageArray(std::size_t bytes)
{
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        throw std::bad_alloc();
    const std::size_t length = mappedLength(bytes);
    if (length > std::numeric_limits<std::size_t>::max() - kHugePage)
        throw std::bad_alloc();
    // Mapped one huge page longer, then cut down to `length` from the first boundary in it: the
    // kernel only puts a huge page where a whole aligned 2 MiB lies in one advised mapping.
    void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    auto* array = reinterpret_cast<void*>(aligned);
    // Advice refused (transparent huge pages off, an old kernel) leaves small pages.
    if (const std::size_t huge = hugeLength(bytes); huge > 0)
        ::madvise(array, huge, MADV_HUGEPAGE);
    return array;
}

void unmapHugePageArray(void* array, std::size_t bytes)
{
    ::munmap(array, mappedLength(bytes));
}

}  // namespace quillet::detail
