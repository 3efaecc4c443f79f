#pragma once

// The library load with which list, copy and playlists begin, and what the command line says
// when it fails.

#include "device/library_load.h"

#include <QString>

namespace quillet {
struct Library;
}

namespace quillet::cli {

/// How a command's load ended.
struct LoadOutcome {
    /// The exit status of the load, the same for every command: 3 when nothing could be loaded
    /// (ROOT is no iPod, or a reader error came before the first track), 1 when a reader error
    /// came after some tracks (they are used as the whole library), else 0.
    int status = 0;
    /// Whether a database was found and read, to its end or not.
    bool databaseRead = false;
};

/// Reads the iPod at `root` into `library` as the window would, its loading status on standard
/// error when that is a terminal and `showStatus` is true. What went wrong goes to standard error
/// as "quillet-cli: ROOT: ...": "no such folder", "not a folder", "no iPod database or music
/// found", or the reader's own numbered error ("Error 9: Subscript out of range") when a
/// database was found but could not be read to its end.
LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus,
                     LoadScope scope = LoadScope::Everything);

}  // namespace quillet::cli
