// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/sqlite_reader.h"
#include "support/gpod_fixture.h"
#include "support/recording_reader_host.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

// Databases written by libgpod, read back by our readers and compared track by track with what
// libgpod was given.

namespace quillet {
namespace {

using test::GpodFormat;
using test::GpodTrack;

/// One track as both sides can describe it. Artist and album are compared lower-cased because
/// the readers differ in which spelling of a merged name they keep.
using Flat = std::tuple<QString, QString, QString, qint32, qint64, int, QString>;

QString orUnknown(const QString& s)
{
    return s.isEmpty() ? kUnknown : s;
}

/// The kind a reader gives: the kind text, else the media type and the extension (both readers
/// read the media type).
std::vector<Flat> expectedTracks(const QString& root, const std::vector<GpodTrack>& tracks)
{
    std::vector<Flat> flat;
    for (const GpodTrack& t : tracks) {
        QString path = t.ipodPath;
        path.replace(QLatin1Char(':'), QLatin1Char('/'));
        const qint16 kind = ResolveKind(t.filetype, t.mediaType, path);
        flat.emplace_back(orUnknown(t.artist).toLower(), orUnknown(t.album).toLower(), orUnknown(t.title),
                          t.trackNumber, qint64(t.size), kind, root + path);
    }
    std::sort(flat.begin(), flat.end());
    return flat;
}

std::vector<Flat> loadedTracks(const Library& library)
{
    std::vector<Flat> flat;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                flat.emplace_back(artist.Name.toLower(), album.Name.toLower(), track.Title, track.TrackNumber,
                                  track.FileSize, track.Kind, track.Path.toString());
    std::sort(flat.begin(), flat.end());
    return flat;
}

std::string describe(const Flat& f)
{
    const auto& [artist, album, title, number, size, kind, path] = f;
    return QStringLiteral("%1 / %2 / %3 #%4 %5 bytes kind %6 at %7")
        .arg(artist, album, title)
        .arg(number)
        .arg(size)
        .arg(kind)
        .arg(path)
        .toStdString();
}

void expectSameTracks(const std::vector<Flat>& loaded, const std::vector<Flat>& expected)
{
    EXPECT_EQ(loaded.size(), expected.size());
    for (size_t i = 0; i < std::min(loaded.size(), expected.size()); ++i)
        if (loaded[i] != expected[i]) {
            ADD_FAILURE() << "track " << i << ":\n  loaded   " << describe(loaded[i]) << "\n  expected "
                          << describe(expected[i]);
            return;
        }
}

int artistsNamed(const Library& library, const QString& lowerName)
{
    return static_cast<int>(std::count_if(library.Artists.begin(), library.Artists.end(),
                                          [&](const ArtistRecord& a) { return a.Name.toLower() == lowerName; }));
}

/// Each media type keeps one kind text: libgpod's kind table is keyed by the media type.
std::vector<GpodTrack> handPickedTracks()
{
    auto track = [](const char* title, const char* artist, const char* album, qint32 number, quint32 size,
                    const char* filetype, quint32 mediaType, const char* path) {
        return GpodTrack{QString::fromUtf8(title),
                         QString::fromUtf8(artist),
                         QString::fromUtf8(album),
                         number,
                         size,
                         QString::fromUtf8(filetype),
                         mediaType,
                         QString::fromUtf8(path)};
    };
    return {
        track("Help!", "Beatles", "Help!", 1, 2801234, "MPEG audio file", 1, ":iPod_Control:Music:F00:AAAA.mp3"),
        track("Yesterday", "BEATLES", "Help!", 13, 2101234, "MPEG audio file", 1, ":iPod_Control:Music:F01:BBBB.mp3"),
        track("Ticket to Ride", "beatles", "HELP!", 7, 3101234, "MPEG audio file", 1,
              ":iPod_Control:Music:F02:CCCC.mp3"),
        track("The Long Film", "Director", "Films", 1, 3000000000u, "MPEG-4 video file", 2,
              ":iPod_Control:Music:F03:DDDD.m4v"),
        track("Almost Four Gigabytes", "Director", "Films", 2, 4294967295u, "MPEG-4 video file", 2,
              ":iPod_Control:Music:F03:EEEE.m4v"),
        track("Chapter 1", "Reader", "The Book", 1, 52000000, "AAC audio file", 8, ":iPod_Control:Music:F04:FFFF.m4b"),
        track("Chapter 10", "Reader", "The Book", 10, 51000000, "AAC audio file", 8,
              ":iPod_Control:Music:F04:GGGG.m4b"),
        track("", "", "", 0, 1000, "MPEG audio file", 1, ":iPod_Control:Music:F05:HHHH.mp3"),
        track("Café", "Björk", "Début", 2, 4100000, "MPEG audio file", 1, ":iPod_Control:Music:F06:IIII.mp3"),
        track("Episode 5", "Show", "Podcasts", 5, 12000000, "Podcast file", 4, ":iPod_Control:Music:F07:JJJJ.mp3"),
    };
}

class GpodRoundTrip : public ::testing::TestWithParam<GpodFormat> {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(m_dir.isValid());
    }

    void load(const QString& root)
    {
        if (GetParam() == GpodFormat::NanoSQLite) {
            // The nano's iTunesDB is written empty: its library is the SQLite pair.
            ASSERT_TRUE(QFileInfo::exists(root + "/iPod_Control/iTunes/iTunes Library.itlp/Library.itdb"));
            LoadSQLiteLibrary(root, m_library, m_host);
        } else {
            LoadITunesDB(root, m_library, m_host);
        }
        EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(m_library.Loading);
        EXPECT_EQ(m_host.caption, QStringLiteral("Quillet"));
    }

    QTemporaryDir m_dir;
    Library m_library;
    test::RecordingReaderHost m_host;
};

TEST_P(GpodRoundTrip, ReadsBackWhatLibgpodWrote)
{
    const std::vector<GpodTrack> tracks = handPickedTracks();
    const QString root = m_dir.path();
    const QString error = test::writeGpodLibrary(root, GetParam(), tracks);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    load(root);

    expectSameTracks(loadedTracks(m_library), expectedTracks(root, tracks));
    EXPECT_EQ(m_library.TrackCount, static_cast<qint32>(tracks.size()));
    qint64 total = 0;
    for (const GpodTrack& t : tracks)
        total += t.size;
    EXPECT_EQ(m_library.TotalSize, total);
    // Both readers merge Beatles, BEATLES and beatles wherever they are, the SQLite rows too,
    // which come in binary order, BEATLES, Beatles, Björk, beatles.
    EXPECT_EQ(artistsNamed(m_library, QStringLiteral("beatles")), 1);
    if (GetParam() == GpodFormat::NanoSQLite) {
        ASSERT_GE(m_library.Artists.size(), 2u);
        EXPECT_EQ(m_library.Artists[1].Name, QStringLiteral("BEATLES"));  // the group's first row
        EXPECT_EQ(m_library.Artists[1].Albums.size(), 1u);                // Help! and HELP!
        EXPECT_EQ(m_library.Artists[1].Albums[0].Tracks.size(), 3u);
    }
    EXPECT_EQ(m_host.progressMaximum, static_cast<qint64>(tracks.size()));
    EXPECT_EQ(m_host.statusHistory.last(), QStringLiteral("Loading music... 100%"));
}

TEST_P(GpodRoundTrip, ReadsBackAGeneratedLibrary)
{
    // Shared with other tests and the benchmarks through the build's fixture cache.
    QString error;
    const QString root = test::cachedGpodLibrary(GetParam(), 3000, 200, 40, &error);
    ASSERT_FALSE(root.isEmpty()) << error.toStdString();
    const std::vector<GpodTrack> tracks = test::generatedGpodLibrary(3000, 200, 40);
    load(root);

    expectSameTracks(loadedTracks(m_library), expectedTracks(root, tracks));
    EXPECT_EQ(m_library.TrackCount, 3000);
    for (const ArtistRecord& artist : m_library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            EXPECT_FALSE(album.Tracks.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, GpodRoundTrip, ::testing::Values(GpodFormat::ITunesDB, GpodFormat::NanoSQLite),
                         [](const ::testing::TestParamInfo<GpodFormat>& param) {
                             return param.param == GpodFormat::ITunesDB ? std::string("ITunesDB")
                                                                        : std::string("NanoSQLite");
                         });

}  // namespace
}  // namespace quillet
