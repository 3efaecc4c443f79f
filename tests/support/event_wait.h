// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <functional>

namespace quillet::test {

/// The QCoreApplication the event loop of a non-widget test needs; made once, kept for the
/// process.
void ensureCoreApplication();

/// Runs the event loop until `done()` holds or `limitMs` have passed; returns `done()`.
bool waitFor(const std::function<bool()>& done, int limitMs = 60000);

}  // namespace quillet::test
