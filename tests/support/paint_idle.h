// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

namespace quillet::test {

/// Runs the event loop until a pass of it paints nothing: the window idle, everything the last
/// change set off (a view's delayed layout, the repaints it asks for) done and painted. One pass
/// alone can leave a view's second paint to whatever comes next. Gives up after `maxPasses`.
void runUntilNothingPaints(int maxPasses = 1000);

}  // namespace quillet::test
