// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>

namespace quillet {

struct CoverImage;

/// The JPEG quality covers are written at: high enough that a cover from the iPod, already
/// reduced to 5-6-5 colour, loses nothing visible.
inline constexpr int kCoverJpegQuality = 92;

/// Encodes `image` as a baseline JPEG file at `quality` (1 to 100), with full colour resolution
/// (no chroma subsampling) and optimised Huffman tables. Empty when the image is empty, its pixel
/// buffer does not hold width x height x 3 bytes, or the encoder fails.
QByteArray encodeCoverJpeg(const CoverImage& image, int quality = kCoverJpegQuality);

}  // namespace quillet
