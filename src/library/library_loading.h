// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The steps every database reader shows around its load, so that the iTunesDB and the SQLite
// readers look alike to whoever hosts them.

#include "library/error.h"
#include "library/library_tree.h"
#include "library/reader_host.h"

#include <QtGlobal>

namespace quillet {

/// The sentence that begins every message about a database file that could not be read as one
/// (random bytes, a file cut inside its header, a damaged schema): nothing of it was loaded.
inline const QString kDatabaseUnreadable =
    QStringLiteral(QT_TRANSLATE_NOOP("Loading", "The iPod's database could not be read."));

/// Error `number` for the database file at `path` that could not be read as one, `reason` saying
/// why: "The iPod's database could not be read. PATH: REASON", which the error box shows after
/// "Error N: ".
Error unreadableDatabase(int number, const QString& path, const QString& reason);

/// The first step of a load: the library is marked loading and "Please wait..." shows on the
/// status line (and in the caption while the window is minimised).
void beginLoading(Library& library, ReaderHost& host);

/// 100 / total × count rounded to the nearest whole number, halves to the even neighbour, in
/// integers so that no floating-point error moves a half (12.5 gives 12, 37.5 gives 38).
qint64 loadingPercent(qint64 count, qint64 total);

/// "Loading music... N%" on the status line (and in the caption while the window is
/// minimised) with a repaint, unless the status line already shows it.
void showLoadingPercent(ReaderHost& host, qint64 percent);

/// The end step, on every way out of a load: `error`, if any, in the error box; then the bar
/// back to zero, the library no longer loading and the caption back to the program's name.
void endLoading(Library& library, ReaderHost& host, const Error& error);

}  // namespace quillet
