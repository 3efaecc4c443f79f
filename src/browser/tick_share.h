// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

namespace quillet {

class Browser;

/// How many of the songs under a list row a copy would take: none, some or all. A song counts
/// when it is ticked under a ticked album, as the copy run walks them. Only the drawing of a tick
/// reads it (a row with some of its songs is drawn partly ticked); the rows' own ticks and the
/// rules of a click stay the browser's.
enum class TickShare { None, Some, All };

/// The share of artist row `row` of the list shown (row 0: every artist shown).
TickShare artistRowShare(const Browser& browser, int row);
/// The share of album row `row` (row 0: every album the list shows).
TickShare albumRowShare(const Browser& browser, int row);

}  // namespace quillet
