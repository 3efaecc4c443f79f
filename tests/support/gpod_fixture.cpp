// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/gpod_fixture.h"

#include "support/generated_itunesdb.h"
#include "support/gpod_database.h"

#include "support/quiet_output.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef QUILLET_HAVE_LIBGPOD
#include <fcntl.h>
#include <gpod/itdb.h>
#include <unistd.h>
#endif

namespace quillet::test {

namespace {

// Bump when the generated library or the way it is written changes, so stale caches are unused.
constexpr int kCacheVersion = 1;

/// The largest generated iTunesDB written by libgpod; larger ones are written by our own writer
/// in libgpod's layout (writeGeneratedITunesDB), libgpod's writer taking well over half an hour
/// for 500 000 tracks.
constexpr int kLargestGpodWrittenITunesDB = 100000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

#ifdef QUILLET_HAVE_LIBGPOD

// The FireWire GUID the nano's SysInfoExtended announces. libgpod's signing code looks for a
// HashInfo file whose 20 bytes after "HASHv0" are this GUID read as 40 hex digits.
constexpr char kFireWireGuid40[] = "000A2700138B2F2E000A2700138B2F2E00112233";

gchar* dupUtf8(const QString& s)
{
    return g_strdup(s.toUtf8().constData());
}

QByteArray nanoSysInfoExtended()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n"
                      "\t<key>FireWireGUID</key>\n\t<string>")
           + kFireWireGuid40
           + QByteArray("</string>\n"
                        "\t<key>SerialNumber</key>\n\t<string>5U8320QUAB5</string>\n"
                        "\t<key>FamilyID</key>\n\t<integer>16</integer>\n"
                        "\t<key>DBVersion</key>\n\t<integer>4</integer>\n"
                        "\t<key>SQLiteDB</key>\n\t<true/>\n"
                        "\t<key>VolumeFormat</key>\n\t<string>FAT32</string>\n"
                        "</dict>\n</plist>\n");
}

QByteArray nanoHashInfo()
{
    QByteArray bytes("HASHv0");
    bytes += QByteArray::fromHex(kFireWireGuid40);
    bytes += QByteArray(28, '\x5a');  // the signing key material; any bytes serve for a test
    return bytes;
}

QString writeWithGpod(const QString& root, GpodFormat format, const std::vector<GpodTrack>& tracks,
                      int playlistCount = 0, int playlistLength = 0)
{
    const QString control = root + QStringLiteral("/iPod_Control");
    if (!QDir().mkpath(control + QStringLiteral("/iTunes")) || !QDir().mkpath(control + QStringLiteral("/Device")))
        return QStringLiteral("cannot create %1").arg(control);
    if (format == GpodFormat::NanoSQLite) {
        if (!writeFile(control + QStringLiteral("/Device/SysInfoExtended"), nanoSysInfoExtended())
            || !writeFile(control + QStringLiteral("/Device/HashInfo"), nanoHashInfo()))
            return QStringLiteral("cannot write the nano's device files under %1").arg(control);
    }

    Itdb_Playlist* mpl = nullptr;
    Itdb_iTunesDB* itdb = newGpodDatabase(root, "Quillet Test iPod", &mpl);

    // Tracks go in at the front, last one first: libgpod appends by walking its whole list and
    // picks random ids by scanning all tracks, both quadratic; our own ids and prepends are not.
    std::vector<Itdb_Track*> added(tracks.size(), nullptr);
    for (size_t i = tracks.size(); i-- > 0;) {
        const GpodTrack& t = tracks[i];
        Itdb_Track* track = itdb_track_new();
        track->title = t.title.isEmpty() ? nullptr : dupUtf8(t.title);
        track->artist = t.artist.isEmpty() ? nullptr : dupUtf8(t.artist);
        track->album = t.album.isEmpty() ? nullptr : dupUtf8(t.album);
        track->filetype = dupUtf8(t.filetype);
        track->ipod_path = dupUtf8(t.ipodPath);
        track->track_nr = t.trackNumber;
        track->size = t.size;
        track->mediatype = t.mediaType;
        track->transferred = TRUE;
        track->dbid = 0x51554c0000000000ULL + i + 1;
        track->dbid2 = track->dbid;
        itdb_track_add(itdb, track, 0);
        itdb_playlist_add_track(mpl, track, 0);
        added[i] = track;
    }
    for (int p = 0; p < playlistCount && !added.empty(); ++p) {
        const QByteArray name = QStringLiteral("Playlist %1").arg(p + 1).toUtf8();
        Itdb_Playlist* playlist = itdb_playlist_new(name.constData(), FALSE);
        itdb_playlist_add(itdb, playlist, -1);
        for (int k = playlistLength; k-- > 0;) {  // prepended, last first, as the tracks are
            const qsizetype at = generatedPlaylistTrack(p, k, static_cast<qsizetype>(added.size()));
            itdb_playlist_add_track(playlist, added[static_cast<size_t>(at)], 0);
        }
    }

    QString message = writeGpodDatabase(itdb);
    itdb_free(itdb);

    if (message.isEmpty() && format == GpodFormat::NanoSQLite) {
        const QString itlp = control + QStringLiteral("/iTunes/iTunes Library.itlp");
        for (const char* name : {"Library.itdb", "Locations.itdb"})
            if (!QFileInfo::exists(itlp + QLatin1Char('/') + QLatin1String(name)))
                message = QStringLiteral("libgpod wrote no %1 (does it still take the nano for a "
                                         "SQLite iPod?)")
                              .arg(QLatin1String(name));
    }
    return message;
}

#endif  // QUILLET_HAVE_LIBGPOD

}  // namespace

bool gpodAvailable()
{
#ifdef QUILLET_HAVE_LIBGPOD
    return true;
#else
    return false;
#endif
}

QString writeGpodLibrary(const QString& root, GpodFormat format, const std::vector<GpodTrack>& tracks)
{
#ifdef QUILLET_HAVE_LIBGPOD
    return writeWithGpod(root, format, tracks);
#else
    Q_UNUSED(root);
    Q_UNUSED(format);
    Q_UNUSED(tracks);
    return QStringLiteral("this build has no libgpod");
#endif
}

namespace {

QString cachedLibrary(GpodFormat format, int trackCount, int albumCount, int artistCount, int playlistCount,
                      int playlistLength, QString* error);

}  // namespace

QString cachedGpodLibraryWithPlaylists(GpodFormat format, int trackCount, int albumCount, int artistCount,
                                       int playlistCount, int playlistLength, QString* error)
{
    return cachedLibrary(format, trackCount, albumCount, artistCount, playlistCount, playlistLength, error);
}

std::vector<GpodTrack> generatedGpodLibrary(int trackCount, int albumCount, int artistCount)
{
    std::vector<GpodTrack> tracks;
    if (trackCount <= 0)
        return tracks;
    albumCount = qMax(1, albumCount);
    artistCount = qMax(1, qMin(artistCount, albumCount));
    tracks.reserve(static_cast<size_t>(trackCount));
    for (int i = 0; i < trackCount; ++i) {
        // Tracks are spread evenly over the albums, the albums evenly over the artists; the
        // order of writing is shuffled by a fixed stride so the readers' grouping has work to do.
        const int n = static_cast<int>((static_cast<qint64>(i) * 7919) % trackCount);
        const int album = static_cast<int>(static_cast<qint64>(n) * albumCount / trackCount);
        const int artist = album % artistCount;
        GpodTrack t;
        t.trackNumber =
            n - static_cast<int>((static_cast<qint64>(album) * trackCount + albumCount - 1) / albumCount) + 1;
        t.title = QStringLiteral("Song %1").arg(n);
        QString artistName = QStringLiteral("Artist %1").arg(artist);
        if (artist % 50 == 7 && n % 2 == 1)
            artistName = artistName.toUpper();  // "ARTIST 7": a case variant of "Artist 7"
        t.artist = artist % 97 == 3 ? QString() : artistName;
        t.album = QStringLiteral("Album %1").arg(album);
        const bool video = n % 200 == 0;
        t.filetype = video ? QStringLiteral("MPEG-4 video file") : QStringLiteral("MPEG audio file");
        t.mediaType = video ? 2u : 1u;
        t.size = video ? 2500000000u + static_cast<quint32>(n) : 3000000u + static_cast<quint32>(n) * 7u;
        t.ipodPath = QStringLiteral(":iPod_Control:Music:F%1:T%2.%3")
                         .arg(n % 50, 2, 10, QLatin1Char('0'))
                         .arg(n, 6, 10, QLatin1Char('0'))
                         .arg(video ? QStringLiteral("m4v") : QStringLiteral("mp3"));
        tracks.push_back(std::move(t));
    }
    return tracks;
}

QString cachedGpodLibrary(GpodFormat format, int trackCount, int albumCount, int artistCount, QString* error)
{
    return cachedLibrary(format, trackCount, albumCount, artistCount, 0, 0, error);
}

namespace {

QString cachedLibrary(GpodFormat format, int trackCount, int albumCount, int artistCount, int playlistCount,
                      int playlistLength, QString* error)
{
    const QString cacheDir = QStringLiteral(QUILLET_BINARY_DIR "/fixture-cache");
    const bool ownWriter = format == GpodFormat::ITunesDB && trackCount > kLargestGpodWrittenITunesDB;
    const QString name =
        QStringLiteral("%6-v%1-%2-%3-%4-%5")
            .arg(kCacheVersion)
            .arg(format == GpodFormat::ITunesDB ? QStringLiteral("itunesdb") : QStringLiteral("nanosqlite"))
            .arg(trackCount)
            .arg(albumCount)
            .arg(artistCount)
            .arg(ownWriter ? QStringLiteral("own") : QStringLiteral("gpod"))
        + (playlistCount > 0 ? QStringLiteral("-p%1x%2").arg(playlistCount).arg(playlistLength) : QString());
    const QString finalRoot = cacheDir + QLatin1Char('/') + name;
    const QString completeMark = QStringLiteral("/.complete");
    if (QFileInfo::exists(finalRoot + completeMark))
        return finalRoot;

    const QString scratch = cacheDir + QStringLiteral("/.building-") + name + QLatin1Char('-')
                            + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(scratch)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(scratch);
        return {};
    }
#ifdef QUILLET_HAVE_LIBGPOD
    const std::vector<GpodTrack> tracks = generatedGpodLibrary(trackCount, albumCount, artistCount);
    const QString message = ownWriter ? writeGeneratedITunesDB(scratch, tracks, playlistCount, playlistLength)
                                      : writeWithGpod(scratch, format, tracks, playlistCount, playlistLength);
#else
    Q_UNUSED(playlistCount);
    Q_UNUSED(playlistLength);
    const QString message = writeGpodLibrary(scratch, format, {});
#endif
    if (!message.isEmpty() || !writeFile(scratch + completeMark, QByteArray("1\n"))) {
        QDir(scratch).removeRecursively();
        if (error)
            *error = message.isEmpty() ? QStringLiteral("cannot mark %1 complete").arg(scratch) : message;
        return {};
    }
    std::error_code ec;
    std::filesystem::rename(scratch.toStdString(), finalRoot.toStdString(), ec);
    if (ec) {
        // Another process finished first (the target exists and is not empty): use its copy.
        QDir(scratch).removeRecursively();
        if (!QFileInfo::exists(finalRoot + completeMark)) {
            if (error)
                *error = QStringLiteral("cannot move the fixture to %1: %2")
                             .arg(finalRoot, QString::fromStdString(ec.message()));
            return {};
        }
    }
    return finalRoot;
}

}  // namespace

Itdb_iTunesDB* newGpodDatabase(const QString& root, const char* masterName, Itdb_Playlist** master)
{
    Itdb_iTunesDB* itdb = itdb_new();
    const QByteArray mountpoint = root.toUtf8();
    itdb_set_mountpoint(itdb, mountpoint.constData());  // copied
    *master = itdb_playlist_new(masterName, FALSE);
    itdb_playlist_set_mpl(*master);
    itdb_playlist_add(itdb, *master, -1);
    return itdb;
}

QString writeGpodDatabase(Itdb_iTunesDB* itdb)
{
    GError* error = nullptr;
    gboolean ok = FALSE;
    {
        QuietOutput quiet;
        ok = itdb_write(itdb, &error);
    }
    QString message;
    if (!ok)
        message = QStringLiteral("itdb_write failed: %1")
                      .arg(error ? QString::fromUtf8(error->message) : QStringLiteral("no message"));
    if (error)
        g_error_free(error);
    return message;
}

}  // namespace quillet::test
