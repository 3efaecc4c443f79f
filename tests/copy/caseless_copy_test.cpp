// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Artists whose names differ only in letter case (final sigma and ß included), read from a real
// database by either reader, are one artist and are copied into one folder, their songs under
// their own names; names given out in one folder are unique by the same caseless rule.

#include "copy/clean_name.h"
#include "copy/copy_run.h"
#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/sqlite_reader.h"

#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/itunesdb_writer.h"
#include "support/recording_reader_host.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace quillet {
namespace {

using test::filesUnder;
using test::readFile;

// Takes songs through the whole way from a written iPod database to the copied files, once per
// reader, and then checks the numbering of NameCleaner by itself. The fixture's loadIPod writes
// the songs in the format of the reader under test and fills the library; the test then ticks
// everything, runs the copy and compares the destination. The rig's root, destination, library and
// prompter are shared by the cases of one test, so each is emptied before it is used again.
struct Song {
    const char* artist;
    const char* album;
    const char* title;
    qint32 number;
    const char* content;
};

enum class Reader { ITunesDB, SQLite };

// A failed ASSERT in loadIPod ends only that function, so the test checks the sizes in the library
// before it indexes into them.
class CaselessCopyTest : public ::testing::TestWithParam<Reader>, protected test::CopyRunRig {
  protected:
    /// Writes the songs as the iPod's database (of the reader under test) with their files, and
    /// loads it.
    void loadIPod(const std::vector<Song>& songs)
    {
        QDir(root).removeRecursively();
        library = Library{};
        test::RecordingReaderHost host;
        if (GetParam() == Reader::ITunesDB) {
            std::vector<test::ITunesTrack> tracks;
            for (size_t i = 0; i < songs.size(); ++i) {
                test::ITunesTrack& t = tracks.emplace_back();
                t.artist = QString::fromUtf8(songs[i].artist);
                t.album = QString::fromUtf8(songs[i].album);
                t.title = QString::fromUtf8(songs[i].title);
                t.trackNumber = static_cast<quint32>(songs[i].number);
                t.kind = QStringLiteral("MPEG audio file");
                t.location = test::musicLocation(0, QStringLiteral("T%1.mp3").arg(i));
                t.media = QByteArray(songs[i].content);
            }
            ASSERT_TRUE(test::writeIPodFolder(root, tracks));
            LoadITunesDB(root, library, host);
        } else {
            test::SqliteLibrary sqlite;
            for (size_t i = 0; i < songs.size(); ++i) {
                test::SqliteRow& row = sqlite.rows.emplace_back();
                row.artist = QString::fromUtf8(songs[i].artist);
                row.album = QString::fromUtf8(songs[i].album);
                row.title = QString::fromUtf8(songs[i].title);
                row.trackNumber = songs[i].number;
                row.fileSize = static_cast<qint64>(std::strlen(songs[i].content));
                // Numbered by position, so songs never share a file. The bytes are written here by
                // hand, while the other branch hands them to writeIPodFolder as media.
                row.location = QStringLiteral("F00/T%1.mp3").arg(i);
                test::writeFile(root + QStringLiteral("/iPod_Control/Music/") + row.location.toString(),
                                songs[i].content);
            }
            const QString error = test::writeSqliteIpod(root, sqlite);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            LoadSQLiteLibrary(root, library, host);
        }
        // The readers report failures through the host, so its list has to be empty before the
        // library is worth comparing.
        ASSERT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(library.TrackCount, static_cast<qint32>(songs.size()));
    }
};

TEST_P(CaselessCopyTest, SpellingsOfOneArtistAreOneArtistAndOneFolder)
{
    struct Case {
        const char* name;
        std::vector<Song> songs;
    };
    // Plain lower-casing is not enough for these pairs: case folding turns Σ, σ and ς all into σ,
    // and ß into ss, so "straße" and "STRASSE" both become "strasse".
    const Case cases[] = {
        {"final sigma", {{"ΟΔΟΣ", "Album", "Song", 1, "first"}, {"οδος", "ALBUM", "Other", 2, "second"}}},
        {"sharp s", {{"STRASSE", "Album", "Song", 1, "first"}, {"straße", "album", "Other", 2, "second"}}},
    };
    // Artist and album each become a folder and the number leads the file name, as in
    // "Artist/Album/01 Song.mp3".
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true, .chkTrackNum = true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadIPod(c.songs);
        ASSERT_EQ(library.Artists.size(), 1u);
        ASSERT_EQ(library.Artists[0].Albums.size(), 1u);
        // Taken from the library, so the test does not fix which of the two spellings is kept.
        const QString folder = library.Artists[0].Name + QLatin1Char('/') + library.Artists[0].Albums[0].Name;

        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        prompter.shown.clear();
        showAndTickAll();
        run->cmdCopy_Click(options);
        EXPECT_EQ(prompter.texts(), QStringList{"Copy completed!"});
        // The complete list is compared, so a second folder under the other spelling would fail
        // here.
        EXPECT_EQ(filesUnder(dest), (QStringList{folder + "/01 Song.mp3", folder + "/02 Other.mp3"}));
        // This song came in under the other spelling; its content shows that it was not mixed up
        // with the first.
        EXPECT_EQ(readFile(dest + QLatin1Char('/') + folder + "/02 Other.mp3"), "second");
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, CaselessCopyTest, ::testing::Values(Reader::ITunesDB, Reader::SQLite),
                         [](const ::testing::TestParamInfo<Reader>& param) {
                             // GoogleTest puts this into the test's name, where only letters,
                             // digits and underscores may stand.
                             return param.param == Reader::ITunesDB ? "ITunesDB" : "SQLite";
                         });

TEST(CaselessNames, NamesOneIgnoringCaseAreNumberedInOneFolder)
{
    NameCleaner cleaner;
    cleaner.ResetNames = true;
    QStringList names;
    // No folder is chosen between the names, so they share one list. "STRASSE" folds to the same
    // text as "Straße" and gets (2) while keeping its own spelling. The dotless ı does not fold to
    // i, so "ıi" and "II" (folded "ii") stay two names without numbers.
    for (const char* title : {"Straße", "STRASSE", "ΟΔΟΣ", "οδος", "ıi", "II"})
        names << cleaner.CleanName(QString::fromUtf8(title), true, QStringLiteral(".mp3"));
    EXPECT_EQ(names, (QStringList{"Straße.mp3", "STRASSE (2).mp3", "ΟΔΟΣ.mp3", "οδος (2).mp3", "ıi.mp3", "II.mp3"}));
}

}  // namespace
}  // namespace quillet
