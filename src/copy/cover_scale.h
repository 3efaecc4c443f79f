// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <optional>

namespace quillet {

struct CoverImage;

/// `image` scaled down to fit a square of `maxSide` pixels, its aspect ratio kept (the longer side
/// becomes `maxSide`, the other is rounded to the nearest pixel and is at least 1). Each new pixel
/// is the exact average of the part of the picture it covers (a box filter), so lettering and
/// edges stay clean and no colour is made up. Nothing when the image fits already, `maxSide` is
/// not positive, or its pixel buffer does not hold width x height x 3 bytes.
std::optional<CoverImage> shrunkToFit(const CoverImage& image, int maxSide);

}  // namespace quillet
