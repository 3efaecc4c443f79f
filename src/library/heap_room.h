// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

/// Huge pages for the free room at the top of the C heap, where a load's small allocations go.

#include <cstddef>

namespace quillet {

/// Advises the kernel to back the free room at the top of the heap with huge pages, where at
/// least `bytes` of it are free: a load's many small allocations (the albums' tracks, the
/// titles, the paths) are carved from there one after the other, and in a process that has just
/// started each of its 4 KiB pages costs a fault when first written. Only memory nobody uses yet
/// is advised, and only whole aligned huge pages of it; the advice changes no byte of it. With
/// a C library other than glibc, or transparent huge pages off, it does nothing.
void adviseHeapRoom(std::size_t bytes);

/// Called once at the start of a program that loads iPods (before its first load): glibc then
/// grows the heap 32 MiB at a time instead of 128 KiB, so that a load's small allocations find
/// a room at its top that adviseHeapRoom can give huge pages; without it the heap grows under
/// the load in small steps, each of them too small to hold a huge page. The room costs address
/// space only until it is written, but glibc then keeps up to 32 MiB of freed memory at the top
/// of the heap for later allocations instead of giving it back. Measured on the first load of
/// 40 000 tracks in a fresh process: 1 900 page faults become 550, and the load is a sixth
/// faster. Does nothing with another C library.
void growHeapInLargeSteps();

}  // namespace quillet
