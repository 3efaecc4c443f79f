#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet {

struct Library;
class ReaderHost;

/// Which database a load read, or that there was none to read.
enum class LibraryLoadResult {
    MissingDatabase,  // no track database at all (hasTrackDatabase): "Error loading iPod.", nothing was read
    ITunesDB,         // LoadITunesDB ran
    ITunesCDB,        // LoadITunesCDB ran (the compressed database of the later nanos)
    SQLite,           // LoadSQLiteLibrary ran (the iPod has iTunes Library.itlp/Library.itdb)
};

/// The message shown when an iPod's track database is missing.
inline const QString kErrorLoadingIPod =
    QStringLiteral(QT_TRANSLATE_NOOP("LibraryLoad", "Error loading iPod."));

/// Whether `root` is an iPod: iPod_Control/iTunes/ holds a non-empty iTunesDB, an iTunesCDB or
/// the SQLite library (iTunes Library.itlp/Library.itdb), letter case tolerated. The one test
/// behind detection, --device, `quillet-cli devices` and the checks that a loaded iPod is still
/// there. (The later nanos keep only the compressed iTunesCDB, often beside a 0-byte iTunesDB.)
bool hasTrackDatabase(const QString& root);

/// Whether `root` holds the SQLite library (iTunes Library.itlp/Library.itdb), which then takes
/// precedence over the iTunesDB.
bool hasSQLiteLibrary(const QString& root);

/// Reads the iPod at `root` into `library` with the reader that fits it, as both the window and
/// the command line do: nothing when it holds no track database, else the SQLite reader when
/// the SQLite library exists, else the iTunesCDB when there is one and the iTunesDB is missing,
/// empty or itself compressed, else the iTunesDB. The reader reports progress and
/// its own errors through `host` and keeps the tracks read before an error; the caller then
/// looks at `library.TrackCount` (below 1: no music). Never writes to the iPod.
LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host);

/// What a load reads: everything, or all but the tracks' details (Library::Details), for a
/// caller that shows only the tree. The SQLite reader reads the details either way.
enum class LoadScope { Everything, WithoutDetails };

/// loadLibrary reading `scope`.
LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host, LoadScope scope);

}  // namespace quillet
