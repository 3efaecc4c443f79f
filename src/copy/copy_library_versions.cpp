// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "copy/copy_library_versions.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace quillet {

std::vector<LibraryVersion> copyLibraryVersions()
{
    // libjpeg has no run-time version call; its headers tell the version built on.
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    constexpr int n = LIBJPEG_TURBO_VERSION_NUMBER;  // 2001005 for 2.1.5
    return {{QStringLiteral("libjpeg-turbo"),
             QStringLiteral("%1.%2.%3").arg(n / 1000000).arg(n / 1000 % 1000).arg(n % 1000)}};
#else
    return {{QStringLiteral("libjpeg"), QStringLiteral("%1.%2").arg(JPEG_LIB_VERSION / 10).arg(JPEG_LIB_VERSION % 10)}};
#endif
}

}  // namespace quillet
