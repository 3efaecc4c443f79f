#include "device/library_load.h"

#include "library/device_path.h"
#include "library/itunesdb_reader.h"
#include "library/itunesdb_stream.h"
#include "library/library_files.h"
#include "library/sqlite_private_copy.h"
#include "library/sqlite_reader.h"

#include <QFileInfo>

#include <optional>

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

/// The iTunesDB when it holds anything: a 0-byte one is what the writers of the later nanos
/// leave beside the iTunesCDB.
std::optional<QString> nonEmptyITunesDB(const QString& root)
{
    const auto path = locateOnDevice(root, kITunesDBRelative);
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || info.isDir() || info.size() == 0)
        return std::nullopt;
    return path;
}

}  // namespace

bool hasTrackDatabase(const QString& root)
{
    return !root.isEmpty()
           && (nonEmptyITunesDB(root) || deviceFileExists(root, kITunesCDBRelative) || hasSQLiteLibrary(root));
}

bool hasSQLiteLibrary(const QString& root)
{
    return !root.isEmpty()
           && deviceFileExists(root, kSQLiteFolderRelative + QLatin1Char('/') + kLibraryItdb);
}

LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host)
{
    return loadLibrary(root, library, host, LoadScope::Everything);
}

LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host, LoadScope scope)
{
    const bool details = scope == LoadScope::Everything;
    // "/media/ipod/" and "/media/ipod" are one iPod: without the trailing slash the tracks' Paths
    // read root + "/iPod_Control/...", whichever way the root was typed.
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // A program killed while it read a half-written SQLite library leaves its private copy
    // behind, tens of megabytes of it: whichever load comes next removes it.
    SqlitePrivateCopy::removeStale();
    if (!hasTrackDatabase(base))
        return LibraryLoadResult::MissingDatabase;
    if (hasSQLiteLibrary(base)) {
        LoadSQLiteLibrary(base, library, host);
        return LibraryLoadResult::SQLite;
    }
    const std::optional<QString> plain = nonEmptyITunesDB(base);
    if (deviceFileExists(base, kITunesCDBRelative) && (!plain || isCompressedITunesDB(*plain))) {
        if (details)
            LoadITunesCDB(base, library, host);
        else
            LoadITunesDBWithoutDetails(base, library, host, true);
        return LibraryLoadResult::ITunesCDB;
    }
    if (details)
        LoadITunesDB(base, library, host);
    else
        LoadITunesDBWithoutDetails(base, library, host, false);
    return LibraryLoadResult::ITunesDB;
}

}  // namespace quillet
