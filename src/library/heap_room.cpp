// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/heap_room.h"

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quillet {

void adviseHeapRoom(std::size_t bytes)
{
#if defined(__GLIBC__)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // The top chunk of the main heap ends at the break; glibc reports its size as the memory
    // it could give back ("keepcost").
    const std::size_t top = mallinfo2().keepcost;
    if (top < bytes || top < kHugePage)
        return;
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t begin = (end - top + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > begin)
        ::madvise(reinterpret_cast<void*>(begin), last - begin, MADV_HUGEPAGE);
#else
    static_cast<void>(bytes);
#endif
}

void growHeapInLargeSteps()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, 32 << 20);
#endif
}

}  // namespace quillet
