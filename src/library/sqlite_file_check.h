// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>

namespace quillet {

class RegularFile;

/// Whether the SQLite database file open as `file` holds all the bytes its header gives it:
/// the page count (bytes 28-31, when bytes 92-95 say it is up to date) times the page size
/// (bytes 16-17), or else whole pages. SQLite reads a file cut short as if the missing bytes
/// were zeros and hands out the rows it can, so a cut file would load in part without a word.
/// Error 62 naming `shownPath` for a cut file; nothing for a whole one, an empty one, or one
/// that is no SQLite database at all (SQLite says so itself when it opens it).
Error checkSqliteFileLength(const RegularFile& file, const QString& shownPath);

}  // namespace quillet
