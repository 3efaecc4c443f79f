// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Cover formats of absurd sizes, as a damaged or hostile iPod declares them, patched into an
// artwork database that libgpod wrote (libgpod itself would need gigabytes to write them).

#include "support/gpod_artwork_fixture.h"

#include <QString>
#include <QtGlobal>
#include <span>

namespace quillet::test {

/// Makes every thumbnail of format `formatId` in the ArtworkDB under `root` claim a whole frame of
/// `width` x `height` 5-6-5 pixels (no padding, the byte size such a frame has, one frame after
/// another from offset 0), the file list give that size for the format, and its .ithmb file grow
/// to hold them all. The file grows sparse: nothing is written, so even 2 GB frames cost no disk
/// and read back as black. Gives an error text, empty on success.
QString enlargeArtworkFormat(const QString& root, quint32 formatId, int width, int height);

/// Writes the iPod's device description (iPod_Control/Device/SysInfoExtended) with `formats` as
/// its AlbumArt list. Gives an error text, empty on success.
QString writeAlbumArtFormats(const QString& root, std::span<const NanoAlbumArtFormat> formats);

}  // namespace quillet::test
