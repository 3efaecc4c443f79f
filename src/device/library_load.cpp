#include "device/library_load.h"

#include "library/device_path.h"
#include "library/itunesdb_reader.h"
#include "library/library_files.h"
#include "library/sqlite_reader.h"

#include <QFileInfo>

namespace quillet {

namespace {

/// A regular file (or a link to one) at `relative` under the iPod's root, letter case tolerated.
bool deviceFileExists(const QString& root, const QString& relative)
{
    const auto path = locateOnDevice(root, relative);
    if (!path)
        return false;
    const QFileInfo info(*path);
    return info.exists() && !info.isDir();
}

}  // namespace

bool hasTrackDatabase(const QString& root)
{
    return !root.isEmpty() && deviceFileExists(root, kITunesDBRelative);
}

bool hasSQLiteLibrary(const QString& root)
{
    return !root.isEmpty()
           && deviceFileExists(root, kSQLiteFolderRelative + QLatin1Char('/') + kLibraryItdb);
}

LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host)
{
    if (!hasTrackDatabase(root))
        return LibraryLoadResult::MissingDatabase;
    if (hasSQLiteLibrary(root)) {
        LoadSQLiteLibrary(root, library, host);
        return LibraryLoadResult::SQLite;
    }
    LoadITunesDB(root, library, host);
    return LibraryLoadResult::ITunesDB;
}

}  // namespace quillet
