// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/library_versions.h"

#include <vector>

namespace quillet {

/// The libraries this layer links beyond those of src/library: libjpeg-turbo, which encodes the
/// covers written into the copies.
std::vector<LibraryVersion> copyLibraryVersions();

}  // namespace quillet
