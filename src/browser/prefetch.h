// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

namespace quillet {

/// Asks the memory for the cache line at `address` ahead of its use. The browser walks the
/// tree's tracks and titles in list order, which is not the order the reader allocated them
/// in, so each one read without this waits for memory.
inline void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

/// How many items ahead a walk asks for the characters of a text (and twice that for the
/// string or record that points to them).
constexpr int kFetchAhead = 8;

}  // namespace quillet
