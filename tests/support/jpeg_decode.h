// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// JPEG files read back with libjpeg itself, for tests of the covers written into copies.

#include "library/artwork_db.h"

#include <QByteArray>
#include <optional>

namespace quillet::test {

/// How a JPEG file is laid out, beside its pixels.
struct JpegLayout {
    int components = 0;
    bool subsampled = true;  // some colour component at less than full resolution
    bool progressive = true;
};

/// The pixels of a JPEG file as RGB888, or nothing when libjpeg cannot read it; `layout`, when
/// given, gets how the file is laid out.
std::optional<CoverImage> decodeJpeg(const QByteArray& jpeg, JpegLayout* layout = nullptr);

}  // namespace quillet::test
