// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/library_versions.h"

#include <sqlite3.h>
#include <taglib/taglib.h>
#include <zlib.h>

namespace quillet {

std::vector<LibraryVersion> libraryVersions()
{
    // TagLib 1.x has no run-time version call: the version of its headers is the one built on.
    return {
        {QStringLiteral("TagLib"),
         QStringLiteral("%1.%2.%3").arg(TAGLIB_MAJOR_VERSION).arg(TAGLIB_MINOR_VERSION).arg(TAGLIB_PATCH_VERSION)},
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion())},
        {QStringLiteral("zlib"), QString::fromLatin1(zlibVersion())},
    };
}

}  // namespace quillet
