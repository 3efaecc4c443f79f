// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "browser/browser_library_versions.h"

#include <unicode/uversion.h>

namespace quillet {

std::vector<LibraryVersion> browserLibraryVersions()
{
    // The ICU loaded at run time, which may be newer than the headers built on.
    UVersionInfo version;
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(version, text);
    return {{QStringLiteral("ICU"), QString::fromLatin1(text)}};
}

}  // namespace quillet
