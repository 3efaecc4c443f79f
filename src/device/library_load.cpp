// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "device/library_load.h"

#include "library/caseless_key.h"
#include "library/device_path.h"
#include "library/file_song_tree.h"
#include "library/file_songs.h"
#include "library/itunes_sd_reader.h"
#include "library/itunesdb_reader.h"
#include "library/itunesdb_stream.h"
#include "library/library_files.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/media_file_scan.h"
#include "library/reader_host.h"
#include "library/sqlite_private_copy.h"
#include "library/sqlite_reader.h"
#include "library/translated.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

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

/// The host of a database reader, passed through to the caller's, noting whether the reader
/// said it failed.
class ErrorNotingHost : public ReaderHost {
  public:
    explicit ErrorNotingHost(ReaderHost& host) : m_host(host) {}
    QString statusText() const override { return m_host.statusText(); }
    void setStatusText(const QString& text) override { m_host.setStatusText(text); }
    void setProgressMaximum(qint64 maximum) override { m_host.setProgressMaximum(maximum); }
    void setProgressValue(qint64 value) override { m_host.setProgressValue(value); }
    void repaintWindow() override { m_host.repaintWindow(); }
    void repaintDeviceList() override { m_host.repaintDeviceList(); }
    bool isMinimized() const override { return m_host.isMinimized(); }
    void setWindowCaption(const QString& caption) override { m_host.setWindowCaption(caption); }
    void showReaderError(const QString& text) override
    {
        m_failed = true;
        m_host.showReaderError(text);
    }
    void pumpEvents() override { m_host.pumpEvents(); }

    bool failed() const { return m_failed; }

  private:
    ReaderHost& m_host;
    bool m_failed = false;
};

QString withoutTrailingSlashes(const QString& root)
{
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

/// The songs of the files of `scan`, read with the load's progress on `host`: the bar and
/// "Loading music... N%" move with the files read, and the host pumps its events meanwhile.
std::vector<FileSong> readSongs(const QString& root, const MediaFileScan& scan, Library& library, ReaderHost& host,
                                const LoadRequest& request)
{
    if (scan.Files.empty())
        return {};
    beginLoading(library, host);
    host.setProgressMaximum(static_cast<qint64>(scan.Files.size()));
    FileSongsOptions options;
    options.cacheFolder = request.cacheFolder;
    options.progress = [&host](qint64 read, qint64 found) {
        host.setProgressValue(read);
        if (found > 0)
            showLoadingPercent(host, loadingPercent(read, found));
        host.pumpEvents();
    };
    FileSongsResult read = readFileSongs(root, scan, options);
    endLoading(library, host, {});
    return std::move(read.Songs);
}

/// The caseless keys of the places under `root` of the library's tracks.
QSet<QString> listedPaths(const Library& library, const QString& root)
{
    QSet<QString> keys;
    keys.reserve(library.TrackCount);
    const qsizetype skip = root.size() + 1;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                keys.insert(caselessKey(QStringView(track.Path.toString()).mid(skip)));
    return keys;
}

/// The media files of the Music folders that none of the library's tracks names.
MediaFileScan unlistedFiles(const QString& root, const Library& library)
{
    MediaFileScan scan = findMediaFiles(root);
    if (scan.Files.empty())
        return scan;
    const QSet<QString> listed = listedPaths(library, root);
    std::erase_if(scan.Files, [&listed](const FoundMediaFile& file) {
        return listed.contains(caselessKey(QFile::decodeName(file.RelativePath)));
    });
    return scan;
}

/// Takes the database's last track out of `library` when the reader kept it cut short, before
/// its location: it names no file, and the file it stood for comes back with the files the
/// database does not list, by its own names, instead of twice.
void dropLastTrackWithoutFile(Library& library, const QString& root)
{
    const qint32 last = library.TrackCount - 1;
    for (size_t a = 0; a < library.Artists.size(); ++a) {
        std::vector<AlbumRecord>& albums = library.Artists[a].Albums;
        for (size_t b = 0; b < albums.size(); ++b) {
            std::vector<TrackRecord>& tracks = albums[b].Tracks;
            const auto found = std::find_if(tracks.begin(), tracks.end(),
                                            [last](const TrackRecord& t) { return t.DetailIndex == last; });
            if (found == tracks.end())
                continue;
            if (found->Path.toString() != root)
                return;
            library.TotalSize -= found->FileSize;
            tracks.erase(found);
            if (tracks.empty())
                albums.erase(albums.begin() + static_cast<qsizetype>(b));
            if (albums.empty())
                library.Artists.erase(library.Artists.begin() + static_cast<qsizetype>(a));
            if (library.Details.size() == static_cast<size_t>(library.TrackCount))
                library.Details.pop_back();
            if (!library.OwnSpellings.empty() && library.OwnSpellings.back().DetailIndex == last)
                library.OwnSpellings.pop_back();
            for (PlaylistRecord& playlist : library.Playlists)
                std::erase(playlist.Tracks, last);
            --library.TrackCount;
            return;
        }
    }
}

/// The file name of `path` without its extension.
QString baseName(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

/// A shuffle's songs in the iTunesSD's order, named from their files' tags, with its playlists.
void loadShuffle(const QString& root, const ShuffleDatabase& shuffle, Library& library, ReaderHost& host,
                 const LoadRequest& request)
{
    // The iTunesSD's paths matched to the files on disk ignoring letter case, as every look-up
    // on the device is; each file read once, in the walk's order.
    const MediaFileScan all = findMediaFiles(root);
    QHash<QString, size_t> fileOfKey;
    for (size_t i = 0; i < all.Files.size(); ++i)
        fileOfKey.insert(caselessKey(QFile::decodeName(all.Files[i].RelativePath)), i);
    std::vector<QString> keys(shuffle.songs.size());
    std::vector<bool> wanted(all.Files.size());
    for (size_t s = 0; s < shuffle.songs.size(); ++s) {
        const ShuffleSong& song = shuffle.songs[s];
        QString relative = song.path;
        while (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        keys[s] = caselessKey(relative);
        if (const auto found = fileOfKey.constFind(keys[s]); song.followable && found != fileOfKey.cend())
            wanted[found.value()] = true;
    }
    MediaFileScan some;
    for (size_t i = 0; i < all.Files.size(); ++i)
        if (wanted[i])
            some.Files.push_back(all.Files[i]);
    std::vector<FileSong> read = readSongs(root, some, library, host, request);
    QHash<QString, size_t> readOfKey;
    for (size_t i = 0; i < read.size(); ++i)
        readOfKey.insert(caselessKey(read[i].Path), i);

    std::vector<FileSong> songs;
    songs.reserve(shuffle.songs.size());
    for (size_t s = 0; s < shuffle.songs.size(); ++s) {
        const ShuffleSong& entry = shuffle.songs[s];
        FileSong& song = songs.emplace_back();
        if (const auto found = readOfKey.constFind(keys[s]); entry.followable && found != readOfKey.cend()) {
            song = read[found.value()];
        } else {
            // A song whose file is gone or cannot be read is still listed, as the database
            // readers list theirs: copying it then meets "file not found".
            song.Path = entry.path.mid(entry.path.startsWith(QLatin1Char('/')) ? 1 : 0);
            song.Title = baseName(entry.path);
            song.Artist = kUnknown;
            song.Album = kUnknown;
        }
        if (song.TrackNumber == 0)
            song.TrackNumber = entry.trackNumber;
        if (!song.Details.DiscNumber && entry.discNumber > 0)
            song.Details.DiscNumber = static_cast<qint32>(entry.discNumber);
        if (entry.fileType == ShuffleFileType::Mp3 || entry.fileType == ShuffleFileType::Aac
            || entry.fileType == ShuffleFileType::Wav)
            song.Kind = 1;
    }
    library.TrackCount = 0;
    addFileSongs(library, root, std::move(songs), request.scope == LoadScope::Everything);
    for (const ShufflePlaylist& playlist : shuffle.playlists) {
        PlaylistRecord& record = library.Playlists.emplace_back();
        record.Name = playlist.name;
        record.Podcast = playlist.kind == ShufflePlaylistKind::Podcasts;
        record.Tracks.assign(playlist.songs.begin(), playlist.songs.end());
    }
}

/// Reads the database that fits the iPod at `base` (which holds one), as loadLibrary does.
LibraryLoadResult readDatabase(const QString& base, Library& library, ReaderHost& host, LoadScope scope)
{
    const bool details = scope == LoadScope::Everything;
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

}  // namespace

QString alsoFoundNotice(qint32 unlisted)
{
    if (unlisted == 1)
        return QCoreApplication::translate("LibraryLoad", "Also found 1 song that the iPod's database does not list.");
    return QCoreApplication::translate("LibraryLoad", "Also found %1 songs that the iPod's database does not list.")
        .arg(unlisted);
}

QString readInPartNotice(qint32 fromDatabase, qint32 fromFiles)
{
    if (fromDatabase == 1)
        return QCoreApplication::translate("LibraryLoad", "The iPod's database could be read only in part: 1 song "
                                                          "from the database, %1 from their files.")
            .arg(fromFiles);
    return QCoreApplication::translate("LibraryLoad", "The iPod's database could be read only in part: %1 songs "
                                                      "from the database, %2 from their files.")
        .arg(fromDatabase)
        .arg(fromFiles);
}

bool hasShuffleDatabase(const QString& root)
{
    if (root.isEmpty())
        return false;
    const auto path = locateOnDevice(root, kITunesSDRelative);
    if (!path)
        return false;
    const QFileInfo info(*path);
    return info.exists() && !info.isDir() && info.size() > 0;
}

bool isIPod(const QString& root)
{
    return !root.isEmpty() && (hasTrackDatabase(root) || hasShuffleDatabase(root) || hasMediaFile(root));
}

bool hasTrackDatabase(const QString& root)
{
    return !root.isEmpty()
           && (nonEmptyITunesDB(root) || deviceFileExists(root, kITunesCDBRelative) || hasSQLiteLibrary(root));
}

bool hasSQLiteLibrary(const QString& root)
{
    return !root.isEmpty() && deviceFileExists(root, kSQLiteFolderRelative + QLatin1Char('/') + kLibraryItdb);
}

LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host)
{
    return loadLibrary(root, library, host, LoadScope::Everything);
}

LibraryLoadResult loadLibrary(const QString& root, Library& library, ReaderHost& host, LoadScope scope)
{
    LoadRequest request;
    request.scope = scope;
    return loadIPodLibrary(root, library, host, request).result;
}

LibraryLoadReport loadIPodLibrary(const QString& root, Library& library, ReaderHost& host, const LoadRequest& request)
{
    LibraryLoadReport report;
    const bool details = request.scope == LoadScope::Everything;
    // "/media/ipod/" and "/media/ipod" are one iPod: without the trailing slash the tracks' Paths
    // read root + "/iPod_Control/...", whichever way the root was typed.
    const QString base = withoutTrailingSlashes(root);
    // A program killed while it read a half-written SQLite library leaves its private copy
    // behind, tens of megabytes of it: whichever load comes next removes it.
    SqlitePrivateCopy::removeStale();
    if (base.isEmpty())
        return report;

    if (!request.fromFiles && hasTrackDatabase(base)) {
        ErrorNotingHost noting(host);
        report.result = readDatabase(base, library, noting, request.scope);
        report.damaged = noting.failed();
        report.listedSongs = library.TrackCount;
        if (library.TrackCount > 0) {
            // A database read to its end is the library; one that failed part of the way is
            // completed with the files it did not get to.
            if (!report.damaged && !request.unlisted)
                return report;
            if (report.damaged && library.TrackCount > 1)
                dropLastTrackWithoutFile(library, base);
            const qint32 listed = library.TrackCount;
            report.listedSongs = listed;
            std::vector<FileSong> unlisted = readSongs(base, unlistedFiles(base, library), library, host, request);
            report.fileSongs = static_cast<qint32>(unlisted.size());
            addFileSongs(library, base, std::move(unlisted), details);
            if (report.fileSongs > 0)
                report.firstUnlisted = listed;
            if (report.damaged)
                report.notice = readInPartNotice(listed, report.fileSongs);
            else if (report.fileSongs > 0)
                report.notice = alsoFoundNotice(report.fileSongs);
            return report;
        }
        // A database without a track, or one that failed before its first: the iTunesSD or the
        // files say what the iPod holds.
        library.Artists.clear();
        library.TotalSize = 0;
    }

    if (!request.fromFiles && hasShuffleDatabase(base)) {
        const std::optional<QString> path = locateOnDevice(base, kITunesSDRelative);
        const ShuffleDatabase shuffle = path ? readITunesSD(*path) : ShuffleDatabase{};
        if (shuffle.error) {
            host.showReaderError(shuffle.error.message());
            report.damaged = true;
        }
        if (!shuffle.songs.empty()) {
            loadShuffle(base, shuffle, library, host, request);
            report.result = LibraryLoadResult::ITunesSD;
            report.listedSongs = library.TrackCount;
            report.notice = translated("LibraryLoad", kReadFromFiles);
            if (report.damaged || request.unlisted) {
                const qint32 listed = library.TrackCount;
                std::vector<FileSong> unlisted = readSongs(base, unlistedFiles(base, library), library, host, request);
                report.fileSongs = static_cast<qint32>(unlisted.size());
                addFileSongs(library, base, std::move(unlisted), details);
                if (report.fileSongs > 0) {
                    report.firstUnlisted = listed;
                    report.notice = report.damaged ? readInPartNotice(listed, report.fileSongs)
                                                   : translated("LibraryLoad", kReadFromFiles) + QLatin1Char(' ')
                                                         + alsoFoundNotice(report.fileSongs);
                }
            }
            return report;
        }
    }

    const MediaFileScan scan = findMediaFiles(base);
    if (scan.Files.empty()) {
        // Nothing to read from the files either: an empty iPod when its database said so, else
        // nothing at all was found.
        if (report.result != LibraryLoadResult::MissingDatabase || report.damaged)
            library.TrackCount = 0;
        return report;
    }
    std::vector<FileSong> songs = readSongs(base, scan, library, host, request);
    library.TrackCount = 0;
    report.fileSongs = static_cast<qint32>(songs.size());
    addFileSongs(library, base, std::move(songs), details);
    report.result = LibraryLoadResult::Files;
    report.listedSongs = 0;
    if (!request.fromFiles)
        report.notice = translated("LibraryLoad", kReadFromFiles);
    return report;
}

}  // namespace quillet
