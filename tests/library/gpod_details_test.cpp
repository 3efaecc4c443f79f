// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// A realistic iPod written by libgpod (classic iTunesDB, and the nano's compressed iTunesCDB),
// read by our iTunesDB reader and by libgpod's own parser: every track's details, its kind and
// every playlist must agree, also once the device's Play Counts are merged.

#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "support/gpod_rich_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quillet {
namespace {

using test::GpodFormat;
using test::RichGpodLibrary;
using test::RichGpodTrack;

std::optional<qint32> unlessZero(qint64 v)
{
    return v == 0 ? std::nullopt : std::optional<qint32>(static_cast<qint32>(v));
}

std::optional<qint64> dateUnlessZero(qint64 v)
{
    return v == 0 ? std::nullopt : std::optional<qint64>(v);
}

class GpodDetailsBase : public ::testing::Test {
  protected:
    virtual GpodFormat format() const = 0;

    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(m_dir.isValid());
        // Both readers turn the device's wall-clock dates into instants through the local zone;
        // pinning it keeps libgpod's idea of it and ours the same.
        const char* tz = std::getenv("TZ");
        m_savedTz = tz ? std::optional<QByteArray>(tz) : std::nullopt;
        qputenv("TZ", "UTC");
        tzset();
        const QString error = test::writeRichGpodLibrary(root(), format(), test::richGpodLibrary());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void TearDown() override
    {
        if (m_savedTz)
            qputenv("TZ", *m_savedTz);
        else
            qunsetenv("TZ");
        tzset();
    }

    QString root() const { return m_dir.path(); }

    void read()
    {
        m_library = Library{};
        m_host = test::RecordingReaderHost{};
        if (format() == GpodFormat::NanoSQLite)
            LoadITunesCDB(root(), m_library, m_host);  // the nano's compressed database
        else
            LoadITunesDB(root(), m_library, m_host);
        ASSERT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join('\n').toStdString();
    }

    /// Our load against libgpod's reading of the same iPod, track by track and playlist by
    /// playlist.
    void expectAgreement()
    {
        QString error;
        const RichGpodLibrary gpod = test::readGpodLibrary(root(), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(m_library.Details.size(), gpod.tracks.size());

        std::vector<const TrackRecord*> byIndex(m_library.Details.size(), nullptr);
        for (const ArtistRecord& artist : m_library.Artists)
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    byIndex.at(static_cast<size_t>(track.DetailIndex)) = &track;

        for (size_t i = 0; i < gpod.tracks.size(); ++i) {
            const RichGpodTrack& g = gpod.tracks[i];
            const TrackDetails& d = m_library.Details[i];
            ASSERT_TRUE(byIndex[i]);
            const TrackRecord& t = *byIndex[i];
            SCOPED_TRACE(g.ipodPath.toStdString());
            QString path = g.ipodPath;
            path.replace(QLatin1Char(':'), QLatin1Char('/'));
            EXPECT_EQ(t.Path.toString(), root() + path);
            EXPECT_EQ(t.Title, g.title.isEmpty() ? kUnknown : g.title);
            EXPECT_EQ(t.Kind, ResolveKind(g.filetype, g.mediaType, t.Path.toString()));
            EXPECT_EQ(d.Genre, g.genre);
            EXPECT_EQ(d.Composer, g.composer);
            EXPECT_EQ(d.AlbumArtist, g.albumArtist);
            EXPECT_EQ(d.Year, unlessZero(g.year));
            EXPECT_EQ(d.DiscNumber, unlessZero(g.discNumber));
            EXPECT_EQ(d.DiscCount, unlessZero(g.discCount));
            EXPECT_EQ(d.TrackCount, unlessZero(g.trackCount));
            EXPECT_EQ(d.Compilation, g.compilation);
            EXPECT_EQ(d.Rating,
                      g.rating == 0 ? std::nullopt : std::optional<qint32>(static_cast<qint32>(g.rating / 20)));
            EXPECT_EQ(d.PlayCount, static_cast<qint32>(g.playCount));
            EXPECT_EQ(d.SkipCount, static_cast<qint32>(g.skipCount));
            EXPECT_EQ(d.LastPlayed, dateUnlessZero(g.lastPlayed));
            EXPECT_EQ(d.DateAdded, dateUnlessZero(g.dateAdded));
            EXPECT_EQ(d.DurationMs, unlessZero(g.durationMs));
            EXPECT_EQ(d.MediaType, g.mediaType);
        }

        ASSERT_EQ(m_library.Playlists.size(), gpod.playlists.size());
        for (size_t p = 0; p < gpod.playlists.size(); ++p) {
            SCOPED_TRACE(gpod.playlists[p].name.toStdString());
            EXPECT_EQ(m_library.Playlists[p].Name, gpod.playlists[p].name);
            EXPECT_EQ(m_library.Playlists[p].Podcast, gpod.playlists[p].podcast);
            EXPECT_EQ(m_library.Playlists[p].Smart, gpod.playlists[p].smart);
            EXPECT_EQ(m_library.Playlists[p].Tracks,
                      std::vector<qint32>(gpod.playlists[p].tracks.begin(), gpod.playlists[p].tracks.end()));
        }
    }

    QTemporaryDir m_dir;
    std::optional<QByteArray> m_savedTz;
    Library m_library;
    test::RecordingReaderHost m_host;
};

class GpodDetails : public GpodDetailsBase, public ::testing::WithParamInterface<GpodFormat> {
  protected:
    GpodFormat format() const override { return GetParam(); }
};

/// The classic layout: the nanos keep their plays in the SQLite library, not in Play Counts.
class GpodClassicDetails : public GpodDetailsBase {
  protected:
    GpodFormat format() const override { return GpodFormat::ITunesDB; }
};

TEST_P(GpodDetails, EveryTrackAndPlaylistAgreesWithLibgpodsReading)
{
    read();
    expectAgreement();
    // The fixture's playlists: a repeated track, a smart one, a podcast one, an empty one.
    ASSERT_EQ(m_library.Playlists.size(), 5u);
    EXPECT_EQ(m_library.Playlists[0].Tracks.front(), m_library.Playlists[0].Tracks[3]);
    EXPECT_TRUE(m_library.Playlists[1].Smart);
    EXPECT_TRUE(m_library.Playlists[2].Podcast);
    EXPECT_TRUE(m_library.Playlists[3].Tracks.empty());
}

TEST_F(GpodClassicDetails, PlayCountsMergeAsLibgpodMergesThem)
{
    const quint32 played = test::macTime(QDate(2022, 2, 2), QTime(22, 22));
    std::vector<test::PlayCountsRecord> entries(test::richGpodLibrary().tracks.size());
    entries[0] = {3, played, 0, 20, 2, 0};  // played, skipped and rated down
    entries[1] = {0, 0, 0, 0, 0, 0};        // rating taken away
    entries[4] = {1, played, 0, 100, 0, 0};
    entries[6] = {7, 0, 0, 60, 1, played};
    ASSERT_TRUE(test::writePlayCountsFile(root(), test::playCountsBytes(entries)));
    read();
    expectAgreement();
    EXPECT_EQ(m_library.Details[0].PlayCount, 15);
    EXPECT_EQ(m_library.Details[0].Rating, 1);
}

/// The tree as text, every field of every record, so that two loads compare in one check.
QString treeText(const ArtistList& artists)
{
    QString text;
    for (const ArtistRecord& artist : artists) {
        text += artist.Name + u'\n';
        for (const AlbumRecord& album : artist.Albums) {
            text += QStringLiteral("  ") + album.Name + u'\n';
            for (const TrackRecord& t : album.Tracks)
                text += QStringLiteral("    %1|%2|%3|%4|%5|%6\n")
                            .arg(t.Title, t.Path.toString())
                            .arg(t.TrackNumber)
                            .arg(t.FileSize)
                            .arg(t.Kind)
                            .arg(t.DetailIndex);
        }
    }
    return text;
}

TEST_P(GpodDetails, ALoadWithoutDetailsIsTheFullLoadLessItsDetails)
{
    // Play Counts beside the classic database: they change only details, so the load without
    // details must not let them (or anything else) change the tree.
    if (format() == GpodFormat::ITunesDB) {
        std::vector<test::PlayCountsRecord> entries(test::richGpodLibrary().tracks.size());
        entries[0] = {3, test::macTime(QDate(2022, 2, 2), QTime(22, 22)), 0, 20, 2, 0};
        ASSERT_TRUE(test::writePlayCountsFile(root(), test::playCountsBytes(entries)));
    }
    read();
    ASSERT_FALSE(m_library.Details.empty());

    Library bare;
    test::RecordingReaderHost host;
    LoadITunesDBWithoutDetails(root(), bare, host, format() == GpodFormat::NanoSQLite);
    EXPECT_TRUE(bare.Details.empty());
    EXPECT_EQ(treeText(bare.Artists), treeText(m_library.Artists));
    EXPECT_EQ(bare.TrackCount, m_library.TrackCount);
    EXPECT_EQ(bare.TotalSize, m_library.TotalSize);
    ASSERT_EQ(bare.Playlists.size(), m_library.Playlists.size());
    for (size_t p = 0; p < bare.Playlists.size(); ++p) {
        EXPECT_EQ(bare.Playlists[p].Name, m_library.Playlists[p].Name);
        EXPECT_EQ(bare.Playlists[p].Podcast, m_library.Playlists[p].Podcast);
        EXPECT_EQ(bare.Playlists[p].Smart, m_library.Playlists[p].Smart);
        EXPECT_EQ(bare.Playlists[p].Tracks, m_library.Playlists[p].Tracks);
    }
    EXPECT_EQ(host.statusHistory, m_host.statusHistory);
    EXPECT_EQ(host.highestProgressValue, m_host.highestProgressValue);
    EXPECT_EQ(host.errors, m_host.errors);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GpodDetails, ::testing::Values(GpodFormat::ITunesDB, GpodFormat::NanoSQLite),
                         [](const ::testing::TestParamInfo<GpodFormat>& param) {
                             return param.param == GpodFormat::ITunesDB ? std::string("ClassicITunesDB")
                                                                        : std::string("NanoITunesCDB");
                         });

}  // namespace
}  // namespace quillet
