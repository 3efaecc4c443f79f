// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/library_versions.h"

#include <QString>

#include <vector>

namespace quillet {

/// The libraries the program runs on, with their versions: Qt, then those of the layers
/// (TagLib, SQLite, zlib, libjpeg-turbo, ICU), each asked of the layer that links it.
std::vector<LibraryVersion> programLibraryVersions();

/// The About box's caption.
inline const QString kAboutTitle = QStringLiteral(QT_TRANSLATE_NOOP("AboutBox", "About Quillet"));

/// The About box's text (rich text): the program and its version, what it does, its licence
/// (GPL-3.0-or-later) with the line that it comes with no warranty, and `libraries`.
QString aboutHtml(const std::vector<LibraryVersion>& libraries = programLibraryVersions());

}  // namespace quillet
