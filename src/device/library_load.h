// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet {

struct Library;
class ReaderHost;

/// Where a load took its list of songs from, or that there was nothing to read.
enum class LibraryLoadResult {
    MissingDatabase,  // nothing at all: no track database, no iTunesSD, no media file ("Error loading iPod.")
    ITunesDB,         // LoadITunesDB ran
    ITunesCDB,        // LoadITunesCDB ran (the compressed database of the later nanos)
    SQLite,           // LoadSQLiteLibrary ran (the iPod has iTunes Library.itlp/Library.itdb)
    ITunesSD,         // a shuffle's iTunesSD listed the songs; their names came from their files
    Files,            // every song was read from its file: no database could be used, or none was wanted
};

/// The message shown when an iPod's track database is missing.
inline const QString kErrorLoadingIPod = QStringLiteral(QT_TRANSLATE_NOOP("LibraryLoad", "Error loading iPod."));

/// Whether `root` is an iPod: iPod_Control/iTunes/ holds a non-empty iTunesDB, an iTunesCDB or
/// the SQLite library (iTunes Library.itlp/Library.itdb), letter case tolerated. The one test
/// behind detection, --device, `quillet-cli devices` and the checks that a loaded iPod is still
/// there. (The later nanos keep only the compressed iTunesCDB, often beside a 0-byte iTunesDB.)
bool hasTrackDatabase(const QString& root);

/// Whether `root` holds a shuffle's song list, a non-empty iPod_Control/iTunes/iTunesSD.
bool hasShuffleDatabase(const QString& root);

/// Whether `root` is an iPod: it holds a track database (hasTrackDatabase), a shuffle's
/// iTunesSD, or at least one media file in its Music folders (hasMediaFile, which stops at the
/// first). The one test behind detection, --device, `quillet-cli devices` and the checks that
/// a loaded iPod is still there: an iPod whose database was lost still holds its music.
bool isIPod(const QString& root);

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

/// What a load is asked to read.
struct LoadRequest {
    LoadScope scope = LoadScope::Everything;
    /// Every song read from its file, whatever database the iPod holds.
    bool fromFiles = false;
    /// After a list of songs read to its end, the media files it does not name are added too
    /// (the window always; the command line with --unlisted). A list that failed part of the
    /// way is completed so whatever this says.
    bool unlisted = false;
    /// Where the songs read from their files are cached; empty for the user's cache folder.
    QString cacheFolder;
};

/// How a load went, beyond the library it filled.
struct LibraryLoadReport {
    LibraryLoadResult result = LibraryLoadResult::MissingDatabase;
    /// A database (or iTunesSD) was found that could not be read to its end; its reader's error
    /// was shown. The files may have made up for it.
    bool damaged = false;
    /// Songs the database or the iTunesSD listed.
    qint32 listedSongs = 0;
    /// Songs read from their files that no list named: all of them for Files, else the
    /// unlisted ones.
    qint32 fileSongs = 0;
    /// DetailIndex of the first song the database did not list (those after it are unlisted
    /// too); -1 when every song was listed or there was no list.
    qint32 firstUnlisted = -1;
    /// What the status line (and the command line, on standard error) says of the load once it
    /// is over; empty when there is nothing to say.
    QString notice;
};

/// The sentences of LibraryLoadReport::notice.
inline const QString kReadFromFiles = QStringLiteral(
    QT_TRANSLATE_NOOP("LibraryLoad", "The iPod's database could not be used: the songs were read from their files."));
QString alsoFoundNotice(qint32 unlisted);
QString readInPartNotice(qint32 fromDatabase, qint32 fromFiles);

/// Reads the iPod at `root` into `library` as `request` asks, as both the window and the command
/// line do. With a track database that gives tracks, it is read as loadLibrary reads it; a
/// database that fails part of the way (an error after some tracks) is completed with the media
/// files none of its tracks names (paths compared ignoring case). Without a usable one (none,
/// none with a track, or one that failed before its first track): a shuffle's iTunesSD gives
/// the songs in its order with their playlists, else the media files of the Music folders give
/// them, named by their tags. Reading the files tells its progress through `host` (the bar, the
/// status line) and lets it pump its events. Never writes to the iPod.
LibraryLoadReport loadIPodLibrary(const QString& root, Library& library, ReaderHost& host, const LoadRequest& request);

}  // namespace quillet
