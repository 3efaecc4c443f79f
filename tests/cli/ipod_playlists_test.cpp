// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The iPod's playlists as quillet-cli gives them out: in the order of the iTunesDB's data set 3
// (the music program's sidebar) when it has one, and as M3U8 files whose lines name each track
// as players show it.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/itunesdb_writer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace quillet {
namespace {

using test::CliRun;
using test::ITunesPlaylist;
using test::ITunesPlaylistSet;
using test::ITunesTrack;
using test::runQuilletCli;

// Makes a track whose title, artist and file vary and whose other values are fixed. The 61400 ms
// become 61 in the playlist lines, as whole seconds. The media bytes are plain text that differs
// with the title, not real sound.
ITunesTrack song(const char* title, const char* artist, const char* file)
{
    ITunesTrack t;
    t.title = QString::fromUtf8(title);
    t.artist = QString::fromUtf8(artist);
    t.album = QStringLiteral("Demo");
    t.kind = QStringLiteral("MPEG audio file");
    t.location = test::musicLocation(3, QString::fromUtf8(file));
    t.durationMs = 61400;
    t.media = QByteArray("the sound of ") + title;
    return t;
}

// Gives the sets of one database different orders, so the printed order tells which set was used.
TEST(CliIPodPlaylists, ComeInTheOrderOfDataSetThreeWhereTheDatabaseHasOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Playlists name these tracks by position counted from 1: {3} is "Three" and {2, 1} is "Two"
    // followed by "One".
    const std::vector<ITunesTrack> tracks = {song("One", "Band", "A.mp3"), song("Two", "Band", "B.mp3"),
                                             song("Three", "Band", "C.mp3")};
    // The `true` marks the list of the whole library. It is in every set but in none of the
    // expected outputs.
    const ITunesPlaylist master{QStringLiteral("iPod"), {1, 2, 3}, true};
    const ITunesPlaylist zeta{QStringLiteral("Zeta"), {3}};
    const ITunesPlaylist alpha{QStringLiteral("Alpha"), {2, 1}};
    const ITunesPlaylist middle{QStringLiteral("Middle"), {1}};
    const struct {
        const char* name;
        std::vector<ITunesPlaylistSet> sets;
        QByteArray listed;
    } cases[] = {
        // The order the music program writes them in: type 3, then type 2.
        {"type 3 before type 2",
         {{3, {master, zeta, middle, alpha}}, {2, {master, alpha, middle, zeta}}},
         "Zeta\t1\nMiddle\t1\nAlpha\t2\n"},
        {"type 3 after type 2",
         {{2, {master, alpha, middle, zeta}}, {3, {master, zeta, alpha, middle}}},
         "Zeta\t1\nAlpha\t2\nMiddle\t1\n"},
        {"type 2 alone", {{2, {master, alpha, zeta}}}, "Alpha\t2\nZeta\t1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, named after it, so no database is read by two cases.
        const QString root = dir.filePath(QString::fromUtf8(c.name));
        test::ITunesDBOptions options;
        options.playlistSets = c.sets;
        ASSERT_TRUE(test::writeIPodFolder(root, tracks, options));
        const CliRun run = runQuilletCli({QStringLiteral("playlists"), root});
        EXPECT_EQ(run.status, 0) << run.err.constData();
        // Compares the whole output: the name, a tab and the number of tracks for each playlist,
        // in order.
        EXPECT_EQ(run.out, c.listed);
    }
}

TEST(CliIPodPlaylists, AnM3u8LineNamesATrackWithoutAnArtistByItsTitle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("ipod"));
    const QString dest = dir.filePath(QStringLiteral("dest"));
    const std::vector<ITunesTrack> tracks = {song("Intro", "", "A.mp3"), song("Song", "Band", "B.mp3")};
    test::ITunesDBOptions options;
    // Mix lists the second track first, so its file must start with Song although Intro comes
    // first in the database.
    options.playlistSets = {{2, {{QStringLiteral("iPod"), {1, 2}, true}, {QStringLiteral("Mix"), {2, 1}}}}};
    ASSERT_TRUE(test::writeIPodFolder(root, tracks, options));

    const CliRun run =
        runQuilletCli({QStringLiteral("copy"), root, dest, QStringLiteral("--playlists"),
                       QStringLiteral("--folders=none"), QStringLiteral("--name=none"), QStringLiteral("--yes")});
    // Fatal, because the playlist text says nothing useful if the copy itself failed.
    ASSERT_EQ(run.status, 0) << run.err.constData() << run.out.constData();
    // With --folders=none and --name=none the files lie directly in the destination under their
    // titles, hence "../Song.mp3". Intro has an empty artist, so its line is the title alone,
    // without a leading " - ".
    EXPECT_EQ(test::readFile(dest + QStringLiteral("/Playlists/Mix.m3u8")), "#EXTM3U\n"
                                                                            "#EXTINF:61,Band - Song\n../Song.mp3\n"
                                                                            "#EXTINF:61,Intro\n../Intro.mp3\n");
}

}  // namespace
}  // namespace quillet
