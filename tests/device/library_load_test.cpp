// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Which folders are iPods and which reader reads them, on real folders: a plain iTunesDB, the
// later nanos' compressed iTunesCDB (alone, beside a 0-byte iTunesDB, or beside a compressed
// one), the SQLite library, and the libgpod-written nano with its SQLite library taken away.

#include "device/library_load.h"

#include "library/library_tree.h"
#include "support/gpod_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quillet {
namespace {

using test::ITunesDBOptions;
using test::ITunesTrack;

std::vector<ITunesTrack> songs(const QString& prefix, int count)
{
    std::vector<ITunesTrack> tracks;
    for (int i = 0; i < count; ++i) {
        ITunesTrack t;
        t.title = prefix + QString::number(i);
        t.artist = QStringLiteral("Artist");
        t.album = QStringLiteral("Album");
        t.kind = QStringLiteral("MPEG audio file");
        t.location = test::musicLocation(0, t.title + QStringLiteral(".mp3"));
        tracks.push_back(t);
    }
    return tracks;
}

QStringList titles(const Library& library)
{
    QStringList result;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                result << track.Title;
    return result;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/')))))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(LibraryLoad, WhichFoldersAreIPodsAndWhichReaderReadsThem)
{
    const QByteArray plainDb = test::iTunesDBBytes(songs(QStringLiteral("plain "), 2));
    ITunesDBOptions packedOptions;
    packedOptions.compressed = true;
    const QByteArray packedDb = test::iTunesDBBytes(songs(QStringLiteral("packed "), 3), packedOptions);
    const QByteArray packedCdb = test::iTunesDBBytes(songs(QStringLiteral("cdb "), 4), packedOptions);
    const QString db = QStringLiteral("/iPod_Control/iTunes/iTunesDB");
    const QString cdb = QStringLiteral("/iPod_Control/iTunes/iTunesCDB");

    const struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        bool iPod;
        LibraryLoadResult result;
        int tracks;
        QString firstTitle;
    } cases[] = {
        {"a plain iTunesDB", [&](const QString& r) { return writeFile(r + db, plainDb); }, true,
         LibraryLoadResult::ITunesDB, 2, "plain 0"},
        {"a 0-byte iTunesDB alone",
         [&](const QString& r) { return writeFile(r + db, {}); },
         false,
         LibraryLoadResult::MissingDatabase,
         0,
         {}},
        {"an iTunesDB folder",
         [&](const QString& r) { return QDir().mkpath(r + db); },
         false,
         LibraryLoadResult::MissingDatabase,
         0,
         {}},
        {"the iTunes folder, empty",
         [&](const QString& r) { return QDir().mkpath(r + "/iPod_Control/iTunes"); },
         false,
         LibraryLoadResult::MissingDatabase,
         0,
         {}},
        {"an iTunesCDB alone", [&](const QString& r) { return writeFile(r + cdb, packedCdb); }, true,
         LibraryLoadResult::ITunesCDB, 4, "cdb 0"},
        {"an iTunesCDB beside a 0-byte iTunesDB",
         [&](const QString& r) { return writeFile(r + cdb, packedCdb) && writeFile(r + db, {}); }, true,
         LibraryLoadResult::ITunesCDB, 4, "cdb 0"},
        {"an iTunesCDB beside a compressed iTunesDB",
         [&](const QString& r) { return writeFile(r + cdb, packedCdb) && writeFile(r + db, packedDb); }, true,
         LibraryLoadResult::ITunesCDB, 4, "cdb 0"},
        {"an iTunesCDB beside a plain iTunesDB",
         [&](const QString& r) { return writeFile(r + cdb, packedCdb) && writeFile(r + db, plainDb); }, true,
         LibraryLoadResult::ITunesDB, 2, "plain 0"},
        {"a compressed iTunesDB alone", [&](const QString& r) { return writeFile(r + db, packedDb); }, true,
         LibraryLoadResult::ITunesDB, 3, "packed 0"},
        {"letter case of a copied tree",
         [&](const QString& r) { return writeFile(r + "/IPOD_CONTROL/ITUNES/ITUNESCDB", packedCdb); }, true,
         LibraryLoadResult::ITunesCDB, 4, "cdb 0"},
        {"the SQLite library beside an iTunesCDB",
         [&](const QString& r) {
             test::SqliteLibrary sqlite;
             test::SqliteRow row;
             row.title = QStringLiteral("Song");
             row.artist = QStringLiteral("A");
             row.album = QStringLiteral("B");
             row.trackNumber = 1;
             row.fileSize = 10;
             row.location = QStringLiteral("F01/X.mp3");
             sqlite.rows.push_back(row);
             return writeFile(r + cdb, packedCdb) && test::writeSqliteIpod(r, sqlite).isEmpty();
         },
         true, LibraryLoadResult::SQLite, 1, "Song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(c.make(dir.path()));
        EXPECT_EQ(hasTrackDatabase(dir.path()), c.iPod);
        Library library;
        test::RecordingReaderHost host;
        EXPECT_EQ(loadLibrary(dir.path() + QStringLiteral("/"), library, host), c.result);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        EXPECT_EQ(library.TrackCount, c.tracks);
        if (!c.firstTitle.isEmpty()) {
            ASSERT_FALSE(titles(library).isEmpty());
            EXPECT_EQ(titles(library).first(), c.firstTitle);
        }
    }
}

TEST(LibraryLoad, LibgpodsNanoWithoutItsSQLiteLibraryIsACompressedOnlyIPod)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    const std::vector<test::GpodTrack> tracks = test::generatedGpodLibrary(120, 12, 5);
    QTemporaryDir nano;
    QTemporaryDir classic;
    ASSERT_TRUE(nano.isValid() && classic.isValid());
    const QString nanoError = test::writeGpodLibrary(nano.path(), test::GpodFormat::NanoSQLite, tracks);
    ASSERT_TRUE(nanoError.isEmpty()) << nanoError.toStdString();
    const QString classicError = test::writeGpodLibrary(classic.path(), test::GpodFormat::ITunesDB, tracks);
    ASSERT_TRUE(classicError.isEmpty()) << classicError.toStdString();
    ASSERT_TRUE(QDir(nano.path() + QStringLiteral("/iPod_Control/iTunes/iTunes Library.itlp")).removeRecursively());
    ASSERT_EQ(QFileInfo(nano.path() + QStringLiteral("/iPod_Control/iTunes/iTunesDB")).size(), 0);

    ASSERT_TRUE(hasTrackDatabase(nano.path()));
    Library fromNano;
    Library fromClassic;
    test::RecordingReaderHost nanoHost;
    test::RecordingReaderHost classicHost;
    EXPECT_EQ(loadLibrary(nano.path(), fromNano, nanoHost), LibraryLoadResult::ITunesCDB);
    EXPECT_EQ(loadLibrary(classic.path(), fromClassic, classicHost), LibraryLoadResult::ITunesDB);
    EXPECT_TRUE(nanoHost.errors.isEmpty()) << nanoHost.errors.join('\n').toStdString();
    EXPECT_TRUE(classicHost.errors.isEmpty());
    ASSERT_EQ(fromNano.TrackCount, 120);

    // The same tree, track for track, the paths aside (two roots).
    ASSERT_EQ(fromNano.Artists.size(), fromClassic.Artists.size());
    for (size_t a = 0; a < fromNano.Artists.size(); ++a) {
        const ArtistRecord& x = fromNano.Artists[a];
        const ArtistRecord& y = fromClassic.Artists[a];
        EXPECT_EQ(x.Name, y.Name);
        ASSERT_EQ(x.Albums.size(), y.Albums.size());
        for (size_t b = 0; b < x.Albums.size(); ++b) {
            ASSERT_EQ(x.Albums[b].Tracks.size(), y.Albums[b].Tracks.size());
            for (size_t t = 0; t < x.Albums[b].Tracks.size(); ++t) {
                const TrackRecord& p = x.Albums[b].Tracks[t];
                const TrackRecord& q = y.Albums[b].Tracks[t];
                EXPECT_EQ(p.Title, q.Title);
                EXPECT_EQ(p.FileSize, q.FileSize);
                EXPECT_EQ(p.Kind, q.Kind);
                EXPECT_EQ(p.Path.toString().mid(nano.path().size()), q.Path.toString().mid(classic.path().size()));
            }
        }
    }
}

}  // namespace
}  // namespace quillet
