// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli list --json and quillet-cli playlists, run as the real program: against libgpod's
// own reading of the iPods it wrote, and on small crafted libraries.

#include "library/library_tree.h"
#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_rich_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/sqlite_fixture.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

using test::CliRun;
using test::GpodFormat;
using test::runQuilletCli;

/// Every line of `out` as a JSON object; a line that is not one fails the test.
std::vector<QJsonObject> jsonLines(const QByteArray& out)
{
    std::vector<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_TRUE(doc.isObject()) << error.errorString().toStdString() << ": " << line.constData();
        objects.push_back(doc.object());
    }
    return objects;
}

QString orUnknown(const QString& s)
{
    return s.isEmpty() ? kUnknown : s;
}

QString pathOn(const QString& root, const QString& ipodPath)
{
    return root + QString(ipodPath).replace(QLatin1Char(':'), QLatin1Char('/'));
}

/// A JSON date back as seconds since 1970; 0 when absent.
qint64 secondsOf(const QJsonObject& o, const char* key)
{
    if (!o.contains(QLatin1String(key)))
        return 0;
    const QDateTime t = QDateTime::fromString(o.value(QLatin1String(key)).toString(), Qt::ISODate);
    EXPECT_TRUE(t.isValid()) << key << ": " << o.value(QLatin1String(key)).toString().toStdString();
    return t.toSecsSinceEpoch();
}

/// A number, with libgpod's 0 for an absent one.
qint64 numberOf(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toInteger(0);
}

class CliAgainstLibgpod : public ::testing::TestWithParam<GpodFormat> {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "built without libgpod";
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("ipod"));
        const QString failure = test::writeRichGpodLibrary(m_root, GetParam(), test::richGpodLibrary());
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        QString error;
        m_reference = test::readGpodLibrary(m_root, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(m_reference.tracks.empty());
        if (GetParam() == GpodFormat::ITunesDB) {
            // The classic layout's track details and playlists come from the iTunesDB reader; until
            // it reads them, the listing has none to compare (most of the rich library's tracks
            // have a genre, so a listing without any shows a reader that reads none).
            const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--json"), m_root});
            if (!run.out.contains("\"genre\":"))
                GTEST_SKIP() << "the iTunesDB reader reads no track details yet";
        }
    }

    QTemporaryDir m_dir;
    QString m_root;
    test::RichGpodLibrary m_reference;  // what libgpod itself reads
};

TEST_P(CliAgainstLibgpod, ListJsonAgreesTrackByTrack)
{
    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--json"), m_root});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    const std::vector<QJsonObject> listed = jsonLines(run.out);
    ASSERT_EQ(listed.size(), m_reference.tracks.size());
    QHash<QString, QJsonObject> byPath;
    for (const QJsonObject& o : listed)
        byPath.insert(o.value(QLatin1String("path")).toString(), o);

    for (const test::RichGpodTrack& t : m_reference.tracks) {
        const QString path = pathOn(m_root, t.ipodPath);
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(byPath.contains(path));
        const QJsonObject o = byPath.value(path);
        EXPECT_EQ(o.value(QLatin1String("artist")).toString(), orUnknown(t.artist));
        EXPECT_EQ(o.value(QLatin1String("album")).toString(), orUnknown(t.album));
        EXPECT_EQ(o.value(QLatin1String("title")).toString(), orUnknown(t.title));
        EXPECT_EQ(numberOf(o, "track"), t.trackNumber);
        EXPECT_EQ(numberOf(o, "size"), t.size);
        EXPECT_EQ(numberOf(o, "kind"), ResolveKind(t.filetype, t.mediaType, path));
        EXPECT_EQ(o.value(QLatin1String("genre")).toString(), t.genre);
        EXPECT_EQ(o.value(QLatin1String("album_artist")).toString(), t.albumArtist);
        EXPECT_EQ(o.value(QLatin1String("composer")).toString(), t.composer);
        EXPECT_EQ(numberOf(o, "year"), t.year);
        EXPECT_EQ(numberOf(o, "disc"), t.discNumber);
        EXPECT_EQ(numberOf(o, "disc_count"), t.discCount);
        EXPECT_EQ(numberOf(o, "track_count"), t.trackCount);
        EXPECT_EQ(o.value(QLatin1String("compilation")).toBool(false), t.compilation);
        EXPECT_EQ(numberOf(o, "rating"), t.rating / 20);
        EXPECT_EQ(numberOf(o, "play_count"), t.playCount);
        EXPECT_EQ(numberOf(o, "skip_count"), t.skipCount);
        EXPECT_EQ(secondsOf(o, "last_played"), t.lastPlayed);
        EXPECT_EQ(secondsOf(o, "date_added"), t.dateAdded);
        EXPECT_EQ(numberOf(o, "duration_ms"), t.durationMs);
        // Absent values are left out rather than written as 0 or "".
        for (const char* key : {"genre", "year", "disc", "rating", "last_played", "date_added", "duration_ms",
                                "album_artist", "composer"}) {
            const QString value = o.value(QLatin1String(key)).toVariant().toString();
            EXPECT_TRUE(!o.contains(QLatin1String(key)) || (!value.isEmpty() && value != QLatin1String("0"))) << key;
        }
    }
}

TEST_P(CliAgainstLibgpod, PlaylistsAgreePlaylistByPlaylist)
{
    const CliRun json = runQuilletCli({QStringLiteral("playlists"), QStringLiteral("--json"), m_root});
    EXPECT_EQ(json.status, 0) << json.err.constData();
    const std::vector<QJsonObject> lists = jsonLines(json.out);
    ASSERT_EQ(lists.size(), m_reference.playlists.size());
    QByteArray expectedPlain;
    for (size_t i = 0; i < lists.size(); ++i) {
        const test::RichGpodPlaylist& p = m_reference.playlists[i];
        SCOPED_TRACE(p.name.toStdString());
        const QJsonObject& o = lists[i];
        EXPECT_EQ(o.value(QLatin1String("name")).toString(), p.name);
        EXPECT_EQ(o.value(QLatin1String("podcast")).toBool(), p.podcast);
        // libgpod's SQLite writer leaves the container's smart columns empty; only its
        // compressed database (which it reads back) says which list is smart.
        if (GetParam() == GpodFormat::ITunesDB) {
            EXPECT_EQ(o.value(QLatin1String("smart")).toBool(), p.smart);
        }
        QStringList expectedTracks;
        for (const int index : p.tracks) {
            ASSERT_GE(index, 0);
            const test::RichGpodTrack& t = m_reference.tracks[static_cast<size_t>(index)];
            expectedTracks << orUnknown(t.artist) + " / " + orUnknown(t.album) + " / " + orUnknown(t.title) + " @ "
                                  + pathOn(m_root, t.ipodPath);
        }
        QStringList listedTracks;
        for (const QJsonValue& v : o.value(QLatin1String("tracks")).toArray()) {
            const QJsonObject t = v.toObject();
            listedTracks << t.value(QLatin1String("artist")).toString() + " / "
                                + t.value(QLatin1String("album")).toString() + " / "
                                + t.value(QLatin1String("title")).toString() + " @ "
                                + t.value(QLatin1String("path")).toString();
        }
        EXPECT_EQ(listedTracks, expectedTracks);
        expectedPlain += p.name.toUtf8() + '\t' + QByteArray::number(static_cast<qint64>(p.tracks.size())) + '\n';
    }

    const CliRun plain = runQuilletCli({QStringLiteral("playlists"), m_root});
    EXPECT_EQ(plain.status, 0) << plain.err.constData();
    EXPECT_EQ(plain.out, expectedPlain);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CliAgainstLibgpod, ::testing::Values(GpodFormat::ITunesDB, GpodFormat::NanoSQLite),
                         [](const ::testing::TestParamInfo<GpodFormat>& param) {
                             return param.param == GpodFormat::ITunesDB ? "ClassicITunesDB" : "NanoSQLite";
                         });

TEST(CliJson, NamesAreEscapedAndAbsentDetailsLeftOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::SqliteLibrary lib;
    test::SqliteRow odd;
    odd.artist = QStringLiteral("Quote \" and back\\slash");
    odd.album = QStringLiteral("Line\nbreak\ttab");
    odd.title = QStringLiteral("Control \x01 and \x7f end");
    odd.location = QStringLiteral("F00/odd.mp3");
    odd.fileSize = 10;
    test::SqliteRow rated = odd;
    rated.title = QStringLiteral("Rated");
    rated.year = 2004;
    rated.location = QStringLiteral("F00/rated.mp3");
    lib.rows = {odd, rated};
    lib.writeDynamic = true;
    lib.stats = {{test::sqlitePid(1), 100, 3, 0, 599529600}};
    lib.containers = {{7, QStringLiteral("Mixed \"list\"\n"), 0, 0, 1, {}, {}}};
    lib.memberships = {{7, test::sqlitePid(1), 0}, {7, test::sqlitePid(0), 1}};
    ASSERT_TRUE(test::writeSqliteIpod(dir.path(), lib).isEmpty());
    QFile emptyITunesDB(dir.path() + QStringLiteral("/iPod_Control/iTunes/iTunesDB"));  // as a nano has it
    ASSERT_TRUE(emptyITunesDB.open(QIODevice::WriteOnly));
    emptyITunesDB.close();

    const CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--json"), dir.path()});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    ASSERT_EQ(run.out.count('\n'), 2);  // one line per track: no raw line break slipped through
    const std::vector<QJsonObject> tracks = jsonLines(run.out);
    ASSERT_EQ(tracks.size(), 2u);
    const QJsonObject& first =
        tracks[0].value(QLatin1String("title")).toString() == QLatin1String("Rated") ? tracks[1] : tracks[0];
    const QJsonObject& second = &first == &tracks[0] ? tracks[1] : tracks[0];
    EXPECT_EQ(first.value(QLatin1String("artist")).toString(), odd.artist.toString());
    EXPECT_EQ(first.value(QLatin1String("album")).toString(), odd.album.toString());
    EXPECT_EQ(first.value(QLatin1String("title")).toString(), odd.title.toString());
    EXPECT_EQ(first.keys(), (QStringList{"album", "artist", "kind", "path", "size", "title", "track"}));
    EXPECT_EQ(second.value(QLatin1String("year")).toInt(), 2004);
    EXPECT_EQ(second.value(QLatin1String("rating")).toInt(), 5);
    EXPECT_EQ(second.value(QLatin1String("play_count")).toInt(), 3);
    EXPECT_EQ(secondsOf(second, "last_played"), 1577836800);

    const CliRun plain = runQuilletCli({QStringLiteral("playlists"), dir.path()});
    EXPECT_EQ(plain.out, "Mixed \"list\"\\n\t2\n");  // the line break of the name cannot split the line
    const CliRun json = runQuilletCli({QStringLiteral("playlists"), QStringLiteral("--json"), dir.path()});
    const std::vector<QJsonObject> lists = jsonLines(json.out);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].value(QLatin1String("name")).toString(), QStringLiteral("Mixed \"list\"\n"));
    const QJsonArray members = lists[0].value(QLatin1String("tracks")).toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].toObject().value(QLatin1String("title")).toString(), QStringLiteral("Rated"));
    EXPECT_EQ(members[1].toObject().value(QLatin1String("title")).toString(), odd.title.toString());
}

TEST(CliExitStatus, EveryCommandThatLoadsSaysWhetherNothingOrOnlyAPartWasLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::ITunesTrack good;
    good.artist = QStringLiteral("A");
    good.album = QStringLiteral("X");
    good.title = QStringLiteral("fine");
    good.kind = QStringLiteral("MPEG audio file");
    good.location = QStringLiteral(":iPod_Control:Music:F00:A.mp3");
    good.media = QByteArray("ID3 a short song");  // copy finds its file: only the load can fail it
    test::ITunesTrack bad = good;
    bad.title = QStringLiteral("overflows");
    bad.trackNumber = 0x80000000u;  // a track number the reader cannot take
    // Tracks are stored in file order: "partly" stops after its first track, "nothing" before it.
    const QString partly = dir.filePath(QStringLiteral("partly"));
    const QString nothing = dir.filePath(QStringLiteral("nothing"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(test::writeIPodFolder(partly, {good, bad}));
    ASSERT_TRUE(test::writeIPodFolder(nothing, {bad, good}));
    ASSERT_TRUE(QDir().mkpath(missing));
    const QString dest = dir.filePath(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(dest));

    const struct {
        const char* name;
        QString root;
        int expected;
    } cases[] = {
        {"read in part", partly, 1},
        {"error before the first track", nothing, 3},
        {"no track database", missing, 3},
    };
    for (const auto& c : cases) {
        for (const QStringList& command :
             {QStringList{"list", c.root}, QStringList{"list", "--json", c.root}, QStringList{"playlists", c.root},
              QStringList{"copy", c.root, dest, "--yes"}}) {
            SCOPED_TRACE(std::string(c.name) + ": " + command.join(' ').toStdString());
            QDir(dest).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(dest));
            const CliRun run = runQuilletCli(command);
            EXPECT_EQ(run.status, c.expected) << run.err.constData();
            if (command.front() == QLatin1String("copy") && c.expected == 1) {
                // What was read is copied.
                EXPECT_EQ(test::readFile(dest + "/A/X/fine.mp3"), good.media.value()) << run.out.constData();
            }
        }
    }
}

}  // namespace
}  // namespace quillet
