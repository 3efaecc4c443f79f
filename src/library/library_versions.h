// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>

#include <vector>

namespace quillet {

/// One library the program is built on, by name, with the version it runs with (or, for a
/// library that cannot tell at run time, the one it was built against).
struct LibraryVersion {
    QString name;     // "SQLite"
    QString version;  // "3.40.1"

    bool operator==(const LibraryVersion&) const = default;
};

/// The libraries this layer links and reads the iPod with: TagLib, SQLite and zlib. Each layer
/// names its own, so that the About box never has to link a library to learn its version.
std::vector<LibraryVersion> libraryVersions();

}  // namespace quillet
