// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The library load with which list, copy and playlists begin, and what the command line says
// when it fails.

#include "device/library_load.h"

#include <QString>

class QCommandLineParser;

namespace quillet {
struct Library;
}

namespace quillet::cli {

/// How a command's load ended.
struct LoadOutcome {
    /// The exit status of the load, the same for every command: 3 when nothing at all was found
    /// (ROOT is no iPod: no database, no iTunesSD, no media file; or a database failed and no
    /// file made up for it), 1 when a database was damaged, even where the files made up for
    /// it, else 0 (a database, the files of an iPod without one, a shuffle's iTunesSD).
    int status = 0;
    /// Whether anything was found and read: a database, to its end or not, an iTunesSD or files.
    bool databaseRead = false;
    /// LibraryLoadReport::firstUnlisted: the DetailIndex from which on the songs are ones the
    /// database did not list; -1 when none.
    qint32 firstUnlisted = -1;
};

/// The load options every command that reads an iPod takes: --from-files and --unlisted.
LoadRequest loadRequest(const QCommandLineParser& parser, LoadScope scope = LoadScope::Everything);

/// Reads the iPod at `root` into `library` as the window would, its loading status on standard
/// error when that is a terminal and `showStatus` is true. What went wrong goes to standard error
/// as "quillet-cli: ROOT: ...": "no such folder", "not a folder", "no iPod database or music
/// found", or the reader's own numbered error ("Error 9: Subscript out of range") when a
/// database was found but could not be read to its end. The load's notice (LibraryLoadReport)
/// follows on standard error, also with `showStatus` false.
LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus, LoadScope scope = LoadScope::Everything);
LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus, const LoadRequest& request);

}  // namespace quillet::cli
