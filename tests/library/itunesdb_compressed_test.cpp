// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The compressed database of the later nanos (iTunesCDB): a plain header and a zlib body that the
// reader inflates as it walks; and how a load that ends early or meets a changing file says so.

#include "library/itunesdb_blocks.h"
#include "library/itunesdb_reader.h"
#include "library/itunesdb_stream.h"
#include "library/library_tree.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quillet {
namespace {

using test::ITunesDBOptions;
using test::ITunesTrack;

std::vector<ITunesTrack> library(int count)
{
    std::vector<ITunesTrack> tracks;
    for (int i = 0; i < count; ++i) {
        ITunesTrack t;
        t.title = QStringLiteral("Song %1").arg(i);
        t.artist = QStringLiteral("Artist %1").arg(i % 7);
        t.album = QStringLiteral("Album %1").arg(i % 13);
        t.genre = QStringLiteral("Genre %1").arg(i % 3);
        t.kind = QStringLiteral("MPEG-Audiodatei");
        t.mediaType = i % 10 == 0 ? 2 : 1;
        t.year = 1990 + static_cast<quint32>(i % 30);
        t.location = test::musicLocation(i % 20, QStringLiteral("T%1.mp3").arg(i));
        t.fileSize = 1000 + static_cast<quint32>(i);
        t.trackNumber = static_cast<quint32>(i % 12 + 1);
        tracks.push_back(t);
    }
    return tracks;
}

/// Everything a load gave, as lines: the tree with each track's fields and details, the
/// playlists, and the errors.
QStringList everything(const Library& lib, const test::RecordingReaderHost& host)
{
    QStringList lines;
    for (const ArtistRecord& artist : lib.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& t : album.Tracks) {
                const TrackDetails& d = lib.Details.at(static_cast<size_t>(t.DetailIndex));
                lines << QStringLiteral("%1/%2/%3 #%4 %5 kind %6 at %7; %8 %9")
                             .arg(artist.Name, album.Name, t.Title)
                             .arg(t.TrackNumber)
                             .arg(t.FileSize)
                             .arg(t.Kind)
                             .arg(t.Path.toString(), d.Genre.text())
                             .arg(d.Year.value_or(-1));
            }
    for (const PlaylistRecord& p : lib.Playlists) {
        QStringList items;
        for (qint32 i : p.Tracks)
            items << QString::number(i);
        lines << p.Name + QStringLiteral(": ") + items.join(QLatin1Char(','));
    }
    lines << host.errors;
    return lines;
}

class CompressedTest : public ::testing::TestWithParam<qsizetype> {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString root() const { return m_dir.path(); }

    QStringList loadFile(const QString& relative, const QByteArray& bytes, qint64 limit = kInflatedLimit)
    {
        QFile::remove(root() + QStringLiteral("/iPod_Control/iTunes/iTunesDB"));
        QFile::remove(root() + QStringLiteral("/iPod_Control/iTunes/iTunesCDB"));
        const bool written = relative == kITunesCDBRelative ? test::writeITunesCDBFile(root(), bytes)
                                                            : test::writeITunesDBFile(root(), bytes);
        EXPECT_TRUE(written);
        lib = Library{};
        host = test::RecordingReaderHost{};
        detail::ITunesDBReadOptions options;
        options.relative = relative;
        options.blockSize = GetParam();
        options.inflatedLimit = limit;
        detail::loadITunesDBWith(root(), lib, host, options);
        EXPECT_FALSE(lib.Loading);
        EXPECT_EQ(host.caption, QStringLiteral("Quillet"));
        return everything(lib, host);
    }

    QTemporaryDir m_dir;
    Library lib;
    test::RecordingReaderHost host;
};

INSTANTIATE_TEST_SUITE_P(Blocks, CompressedTest, ::testing::Values(detail::kITunesDBBlockSize, 1, 61),
                         [](const ::testing::TestParamInfo<qsizetype>& param) {
                             return "of" + std::to_string(param.param);
                         });

ITunesDBOptions withPlaylists(bool compressed)
{
    ITunesDBOptions options;
    options.compressed = compressed;
    options.playlistSets = {{3, {{QStringLiteral("Library"), {1, 2, 3}, true}, {QStringLiteral("Casts"), {4}}}},
                            {2, {{QStringLiteral("Library"), {1, 2, 3}, true}, {QStringLiteral("Mix"), {3, 1, 3}}}}};
    return options;
}

TEST_P(CompressedTest, ReadsTheSameLibraryAsThePlainFileUnderEitherName)
{
    const std::vector<ITunesTrack> tracks = library(300);
    const QStringList plain = loadFile(kITunesDBRelative, test::iTunesDBBytes(tracks, withPlaylists(false)));
    ASSERT_EQ(lib.TrackCount, 300);
    ASSERT_EQ(lib.Playlists.size(), 1u);
    const QByteArray packed = test::iTunesDBBytes(tracks, withPlaylists(true));
    ASSERT_TRUE(looksCompressed(packed.constData(), packed.size()));
    EXPECT_EQ(loadFile(kITunesCDBRelative, packed), plain);
    EXPECT_EQ(host.progressMaximum, 300);
    EXPECT_EQ(host.statusHistory.last(), QStringLiteral("Loading music... 100%"));
    EXPECT_EQ(loadFile(kITunesDBRelative, packed), plain);  // a compressed iTunesDB is read too

    // Known only by the zlib header after the database header (offset 12 left at 1).
    QByteArray unflagged = packed;
    unflagged.replace(12, 4, test::chunk::le32(1));
    EXPECT_EQ(loadFile(kITunesCDBRelative, unflagged), plain);
}

TEST_P(CompressedTest, DamagedOrShortStreamsKeepTheTracksBeforeTheDamage)
{
    const std::vector<ITunesTrack> tracks = library(400);
    const QByteArray packed = test::iTunesDBBytes(tracks, withPlaylists(true));
    const qsizetype body = 0x68;  // the writer's header length
    const struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        QString error;
    } cases[] = {
        {"cut in the middle", [&] { return packed.left(body + (packed.size() - body) / 2); },
         "Error 62: Input past end of file"},
        // Every track and playlist inflates; only the stream's check at its end is missing.
        {"cut two bytes short", [&] { return packed.left(packed.size() - 2); }, "Error 62: Input past end of file"},
        {"garbage half-way",
         [&] {
             QByteArray b = packed;
             for (qsizetype i = body + (b.size() - body) / 2; i < b.size(); ++i)
                 b[i] = static_cast<char>(0xFF - i % 7);
             return b;
         },
         "Error 62: Input past end of file"},
        {"only the header", [&] { return packed.left(body); }, "Error 62: Input past end of file"},
        {"not zlib at all", [&] { return packed.left(body) + QByteArray(500, '\x11'); },
         "Error 62: Input past end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadFile(kITunesCDBRelative, c.bytes());
        EXPECT_EQ(host.errors, QStringList{c.error});
        EXPECT_LE(lib.TrackCount, 400);
        if (c.name == std::string("cut in the middle")) {
            // What came before the cut is there and whole, in the order of the file.
            EXPECT_GT(lib.TrackCount, 100);
            for (qint32 i = 0; i < lib.TrackCount; ++i)
                EXPECT_EQ(lib.Details[static_cast<size_t>(i)].Genre, QStringLiteral("Genre %1").arg(i % 3));
        }
    }
}

TEST_P(CompressedTest, InflationStopsAtItsLimit)
{
    // A body that inflates past the limit stops the load with an overflow, keeping what came
    // before; the limit of the program is 4 GiB, here a small one shows the same path.
    const std::vector<ITunesTrack> tracks = library(50);
    ITunesDBOptions options;
    options.compressed = true;
    // A data set of a megabyte of zeros after the tracks.
    options.afterPlaylists = test::chunk::mhsd(4, 0x60 + (1 << 20)) + QByteArray(1 << 20, '\0');
    options.playlistSets = {};
    const QByteArray packed = test::iTunesDBBytes(tracks, options);
    ASSERT_LT(packed.size(), 64 * 1024);

    const QByteArray plain = test::iTunesDBBytes(tracks, ITunesDBOptions{});
    loadFile(kITunesCDBRelative, packed, plain.size() + 1000);
    EXPECT_EQ(host.errors, QStringList{"Error 6: Overflow"});
    EXPECT_EQ(lib.TrackCount, 50);

    loadFile(kITunesCDBRelative, packed, 4 * plain.size() + (1 << 20));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
    EXPECT_EQ(lib.TrackCount, 50);
}

TEST(CompressedObjects, AnObjectOfTensOfMegabytesIsRefusedNotHeld)
{
    // A few hundred kilobytes that inflate to a title claiming 80 MB: no text is that long, and
    // holding it would let a small file take the memory. The tracks before it stay.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<ITunesTrack> tracks = library(2);
    constexpr quint32 kHuge = 80u << 20;
    tracks[1].title.clear();
    tracks[1].trailing = test::chunk::mhodWithLength(test::ObjectType::Title, kHuge, {})
                         + QByteArray(static_cast<qsizetype>(kHuge), 'x');
    ITunesDBOptions options;
    options.compressed = true;
    const QByteArray packed = test::iTunesDBBytes(tracks, options);
    ASSERT_LT(packed.size(), 1 << 20);
    ASSERT_TRUE(test::writeITunesCDBFile(dir.path(), packed));

    Library lib;
    test::RecordingReaderHost host;
    LoadITunesCDB(dir.path(), lib, host);
    EXPECT_EQ(host.errors, QStringList{"Error 6: Overflow"});
    EXPECT_EQ(lib.TrackCount, 1);
}

}  // namespace
}  // namespace quillet
