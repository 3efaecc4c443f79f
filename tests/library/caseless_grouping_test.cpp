// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Both readers group artists, and albums within an artist, by the one caseless rule: every
// spelling of a name that differs only in letter case (final sigma and ß included) is one group,
// wherever its tracks lie in the database.

#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/sqlite_reader.h"

#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"
#include "support/sqlite_fixture.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quillet {
namespace {

// Writes the same small song lists as an iTunesDB and as an SQLite library, loads each with its
// own reader, and compares which tracks ended up under one artist and album. A Case pairs songs
// with the groups expected of them; load() turns the songs into a database on disk and back into a
// Library, and groupsOf() reduces that Library to sorted lists of titles. Group names are left out
// of that comparison, so a title must be unique within its case to identify its track.
struct Song {
    const char* artist;
    const char* album;
    const char* title;
};

// The groups are compared with == against the result of groupsOf(), so they have to be written in
// its order: titles sorted within an album, albums within an artist, then artists by their joined
// albums.
struct Case {
    const char* name;
    std::vector<Song> songs;
    // Per artist, its albums, each as its titles joined by "+"; artists and albums sorted (the
    // readers name a group after different tracks, and SQLite orders the rows its own way).
    std::vector<QStringList> groups;
};

// In the ABBA case t1 and t4 share artist and album although t2 and t3 lie between them, t3 is a
// second album of that artist, and ABBEY stays apart: {"t1+t4", "t3"} and {"t2"}.
const Case kCases[] = {
    {"final sigma", {{"ΟΔΟΣ", "Album", "t1"}, {"οδος", "album", "t2"}}, {{"t1+t2"}}},
    {"final sigma in the album", {{"X", "ΚΟΣΜΟΣ", "t1"}, {"X", "κοσμος", "t2"}}, {{"t1+t2"}}},
    {"sharp s", {{"STRASSE", "Weg", "t1"}, {"straße", "WEG", "t2"}, {"Straße", "weg", "t3"}}, {{"t1+t2+t3"}}},
    {"spellings apart in the order of the database",
     {{"ABBA", "Gold", "t1"}, {"ABBEY", "Gold", "t2"}, {"abba", "Arrival", "t3"}, {"Abba", "GOLD", "t4"}},
     {{"t1+t4", "t3"}, {"t2"}}},
    {"Turkish i as Unicode folds it",
     {{"ISTANBUL", "A", "t1"}, {"istanbul", "A", "t2"}, {"ıstanbul", "A", "t3"}, {"İstanbul", "A", "t4"}},
     {{"t1+t2"}, {"t3"}, {"t4"}}},
};

enum class Reader { ITunesDB, SQLite };

std::vector<QStringList> groupsOf(const Library& library)
{
    std::vector<QStringList> groups;
    for (const ArtistRecord& artist : library.Artists) {
        QStringList albums;
        for (const AlbumRecord& album : artist.Albums) {
            QStringList titles;
            for (const TrackRecord& track : album.Tracks)
                titles << track.Title;
            titles.sort();
            albums << titles.join(QLatin1Char('+'));
        }
        albums.sort();
        groups.push_back(albums);
    }
    // Artists are ordered by their albums joined with "|", so "t1+t4|t3" comes before "t2".
    std::sort(groups.begin(), groups.end(),
              [](const QStringList& x, const QStringList& y) { return x.join(u'|') < y.join(u'|'); });
    return groups;
}

class CaselessGroupingTest : public ::testing::TestWithParam<Reader> {
  protected:
    // The checks in here are EXPECT, not ASSERT, because a fatal assertion can only return from a
    // void function and this one returns the Library.
    Library load(const std::vector<Song>& songs)
    {
        // The folder is deleted when load() returns, so the tests have only the Library to look
        // at.
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        Library library;
        test::RecordingReaderHost host;
        if (GetParam() == Reader::ITunesDB) {
            std::vector<test::ITunesTrack> tracks;
            for (const Song& s : songs) {
                test::ITunesTrack& t = tracks.emplace_back();
                t.artist = QString::fromUtf8(s.artist);
                t.album = QString::fromUtf8(s.album);
                t.title = QString::fromUtf8(s.title);
                t.kind = QStringLiteral("MPEG audio file");
            }
            EXPECT_TRUE(test::writeIPodFolder(dir.path(), tracks));
            LoadITunesDB(dir.path(), library, host);
        } else {
            test::SqliteLibrary sqlite;
            for (const Song& s : songs) {
                test::SqliteRow& row = sqlite.rows.emplace_back();
                row.artist = QString::fromUtf8(s.artist);
                row.album = QString::fromUtf8(s.album);
                row.title = QString::fromUtf8(s.title);
                // The path is built from the title, so unique titles also give each row a file of
                // its own.
                row.location = QStringLiteral("F00/") + row.title.toString() + QStringLiteral(".mp3");
            }
            const QString error = test::writeSqliteIpod(dir.path(), sqlite);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            LoadSQLiteLibrary(dir.path(), library, host);
        }
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        // Catches a reader that drops or doubles a track, apart from how it groups them.
        EXPECT_EQ(library.TrackCount, static_cast<qint32>(songs.size()));
        return library;
    }
};

TEST_P(CaselessGroupingTest, EverySpellingOfANameIsOneGroup)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Library library = load(c.songs);
        EXPECT_EQ(groupsOf(library), c.groups);
    }
}

TEST_P(CaselessGroupingTest, EachTrackKeepsItsOwnSpelling)
{
    // t1 and t3 are one group with another artist's track between them, so three tracks give two
    // artists, yet each must still report the spelling it was stored with.
    const Library library = load({{"ΟΔΟΣ", "Album", "t1"}, {"X", "Y", "t2"}, {"οδος", "ALBUM", "t3"}});
    ASSERT_EQ(library.Artists.size(), 2u);
    QStringList own;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                own << track.Title + QLatin1Char(' ') + trackArtist(library, track, artist.Name) + QLatin1Char('/')
                           + trackAlbum(library, track, album.Name);
    own.sort();
    EXPECT_EQ(own, (QStringList{"t1 ΟΔΟΣ/Album", "t2 X/Y", "t3 οδος/ALBUM"}));
}

INSTANTIATE_TEST_SUITE_P(Readers, CaselessGroupingTest, ::testing::Values(Reader::ITunesDB, Reader::SQLite),
                         [](const ::testing::TestParamInfo<Reader>& param) {
                             // Names the instances in the test output; googletest would otherwise
                             // number them 0 and 1.
                             return param.param == Reader::ITunesDB ? "ITunesDB" : "SQLite";
                         });

}  // namespace
}  // namespace quillet
