#pragma once

#include <QString>

namespace quillet {

struct Library;
class ReaderHost;

/// Which database a load read, or that there was none to read.
enum class LibraryLoadResult {
    MissingDatabase,  // no iPod_Control/iTunes/iTunesDB: "Error loading iPod.", nothing was read
    ITunesDB,         // LoadITunesDB ran
    SQLite,           // LoadSQLiteLibrary ran (the iPod has iTunes Library.itlp/Library.itdb)
};

/// The message shown when an iPod's track database is missing.
inline const QString kErrorLoadingIPod = QStringLiteral("Error loading iPod.");

/// Whether `root` holds a track database (iPod_Control/iTunes/iTunesDB, letter case tolerated).
/// Every iPod has one, including those whose library lives in SQLite.
bool hasTrackDatabase(const QString& root);

/// Whether `root` holds the SQLite library (iTunes Library.itlp/Library.itdb), which then takes
/// precedence over the iTunesDB.
bool hasSQLiteLibrary(const QString& root);

/// Reads the iPod at `root` into `library` with the reader that fits it, as both the window and
/// the command line do: nothing when the track database is missing, else the SQLite reader when
/// the SQLite library exists and the iTunesDB reader otherwise. The reader reports progress and
/// its own errors through `host` and keeps the tracks read before an error; the caller then
/// looks at `library.TrackCount` (below 1: no music). Never writes to the iPod.
LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host);

}  // namespace quillet
