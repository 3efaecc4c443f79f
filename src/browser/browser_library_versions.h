// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/library_versions.h"

#include <vector>

namespace quillet {

/// The libraries this layer links: ICU, which collates the artist list.
std::vector<LibraryVersion> browserLibraryVersions();

}  // namespace quillet
