// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_options.h"

namespace quillet {

class Form1;

/// The options of a copy run as the window's boxes give them: the six naming boxes (a greyed box
/// counts as not ticked), "Save playlists" and "Write tags". Read at the click of Copy; the rest
/// of the options keep their defaults.
CopyOptions copyOptionsOf(const Form1& window);

/// Ticks the same boxes as `options` say (start-up, from the stored settings).
void showCopyOptions(Form1& window, const CopyOptions& options);

}  // namespace quillet
