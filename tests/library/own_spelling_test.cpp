// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Both readers merge artists and albums whose names differ only in letter case into one group,
// named by one of its tracks; every track still keeps its own spelling of both (only where it is
// not the group's), which trackArtist and trackAlbum give back.

#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/sqlite_reader.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"
#include "support/sqlite_fixture.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace quillet {
namespace {

struct Spelled {
    const char* title;
    const char* artist;  // as the database holds it; "" for none
    const char* album;
};

// Interleaved spellings, an artist and album the database leaves empty, and spellings that
// merge with that empty name, one of which ("UNKNOWN") makes the same name as none.
constexpr Spelled kTracks[] = {
    {"A1", "ABBA", "Gold"},
    {"A2", "Abba", "gold"},
    {"N1", "Natalie Merchant", "Tigerlily"},
    {"A3", "ABBA", "Gold"},
    {"N2", "natalie merchant", "Tigerlily"},
    {"U1", "", ""},
    {"U2", "unknown", "Unknown"},
    {"U3", "UNKNOWN", ""},
};

QString orUnknown(const char* text)
{
    return *text ? QString::fromUtf8(text) : kUnknown;
}

enum class Reader { ITunesDB, SQLite };

class OwnSpellingTest : public ::testing::TestWithParam<Reader> {
  protected:
    void load()
    {
        ASSERT_TRUE(m_dir.isValid());
        if (GetParam() == Reader::ITunesDB) {
            std::vector<test::ITunesTrack> tracks;
            for (const Spelled& s : kTracks) {
                test::ITunesTrack& t = tracks.emplace_back();
                t.title = QString::fromUtf8(s.title);
                t.artist = QString::fromUtf8(s.artist);
                t.album = QString::fromUtf8(s.album);
                t.location = test::musicLocation(0, t.title + QStringLiteral(".mp3"));
            }
            ASSERT_TRUE(test::writeITunesDBFile(m_dir.path(), test::iTunesDBBytes(tracks)));
            LoadITunesDB(m_dir.path(), library, host);
        } else {
            test::SqliteLibrary sqlite;
            sqlite.caseInsensitiveNames = true;  // the spellings of a name side by side
            for (const Spelled& s : kTracks) {
                test::SqliteRow& row = sqlite.rows.emplace_back();
                row.title = QString::fromUtf8(s.title);
                row.artist = QString::fromUtf8(s.artist);
                row.album = QString::fromUtf8(s.album);
                row.location = QString::fromUtf8(s.title) + QStringLiteral(".mp3");
            }
            ASSERT_EQ(test::writeSqliteIpod(m_dir.path(), sqlite), QString());
            LoadSQLiteLibrary(m_dir.path(), library, host);
        }
        ASSERT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(library.TrackCount, static_cast<qint32>(std::size(kTracks)));
        ASSERT_EQ(library.Details.size(), std::size(kTracks));
    }

    QTemporaryDir m_dir;
    Library library;
    test::RecordingReaderHost host;
};

TEST_P(OwnSpellingTest, EveryTrackKeepsItsOwnSpellingUnderItsMergedGroup)
{
    ASSERT_NO_FATAL_FAILURE(load());
    QHash<QString, const Spelled*> byTitle;
    for (const Spelled& s : kTracks)
        byTitle.insert(QString::fromUtf8(s.title), &s);

    // The SQLite reader merges the rows its order puts side by side: the empty artist sorts
    // apart from "unknown" there, and makes a group of its own.
    const bool oneGroupPerName = GetParam() == Reader::ITunesDB;
    QSet<QString> artistGroups;
    std::vector<qint32> spelledOtherwise;  // DetailIndex of each track spelled otherwise than its group
    for (const ArtistRecord& artist : library.Artists) {
        EXPECT_FALSE(oneGroupPerName && artistGroups.contains(artist.Name.toLower()))
            << "one group per name: " << artist.Name.toStdString();
        artistGroups.insert(artist.Name.toLower());
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                SCOPED_TRACE(track.Title.toStdString());
                const Spelled* own = byTitle.value(track.Title);
                ASSERT_NE(own, nullptr);
                EXPECT_EQ(artist.Name.toLower(), orUnknown(own->artist).toLower());
                EXPECT_EQ(album.Name.toLower(), orUnknown(own->album).toLower());
                EXPECT_EQ(trackArtist(library, track, artist.Name), orUnknown(own->artist));
                EXPECT_EQ(trackAlbum(library, track, album.Name), orUnknown(own->album));
                if (orUnknown(own->artist) != artist.Name || orUnknown(own->album) != album.Name)
                    spelledOtherwise.push_back(track.DetailIndex);
            }
    }
    // Only the tracks spelled otherwise carry a spelling of their own, in the order of their index.
    std::sort(spelledOtherwise.begin(), spelledOtherwise.end());
    std::vector<qint32> kept;
    for (const OwnSpelling& spelling : library.OwnSpellings)
        kept.push_back(spelling.DetailIndex);
    EXPECT_EQ(kept, spelledOtherwise);
    EXPECT_EQ(artistGroups,
              (QSet<QString>{QStringLiteral("abba"), QStringLiteral("natalie merchant"), QStringLiteral("unknown")}));
}

INSTANTIATE_TEST_SUITE_P(Readers, OwnSpellingTest, ::testing::Values(Reader::ITunesDB, Reader::SQLite),
                         [](const ::testing::TestParamInfo<Reader>& param) {
                             return param.param == Reader::ITunesDB ? "ITunesDB" : "SQLite";
                         });

}  // namespace
}  // namespace quillet
