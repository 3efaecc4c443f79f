// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// What quillet-cli prints on standard output goes through here, so that a write that fails (a
// full disk, a device error) is noticed however large the output, and reported once, with its
// reason, whichever command wrote.

#include <QByteArray>

#include <cstddef>

namespace quillet::cli {

/// Writes `size` bytes to standard output; false when they were not all written. Once a write
/// has failed nothing more is written: the output is lost from there on, and the first
/// failure's reason is kept for finishOut.
bool writeOut(const char* bytes, std::size_t size);
bool writeOut(const QByteArray& bytes);

/// Flushes standard output at once, for a line someone may be waiting for; a failure is kept
/// for finishOut. False when it failed, now or before.
bool flushOut();

/// Flushes standard output. When that or an earlier write failed, says so on standard error,
/// once, as "quillet-cli: standard output: REASON", and returns false. A command calls it at
/// its end also after a write has failed: it is what tells the user.
bool finishOut();

}  // namespace quillet::cli
