// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// The window asked to read every song from its file (quillet --from-files): on an iPod whose
// healthy database names the songs otherwise than their files' tags do, the window shows the
// files' names when asked and the database's when not.

#include "device/ipod_chooser.h"
#include "library/library_tree.h"
#include "support/file_helpers.h"
#include "support/gpod_media_ipod.h"
#include "support/qt_printers.h"
#include "window_fixture.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace quillet::test {
namespace {

/// What the files' tags say of a song the database names `song`.
MediaSong asTagged(MediaSong song)
{
    song.title += QStringLiteral(" (tag)");
    song.artist = QStringLiteral("Tagged ") + song.artist;
    song.album += QStringLiteral(" (tag)");
    return song;
}

/// Every track of `library` as "artist/album/title" by its group names, sorted. In lower case:
/// which of two spellings of one artist names the group is the grouping's concern, not this one.
QStringList trackNames(const Library& library)
{
    QStringList names;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                names << (artist.Name + QLatin1Char('/') + album.Name + QLatin1Char('/') + track.Title).toLower();
    names.sort();
    return names;
}

/// The names of test::mediaSongs(), as trackNames gives them: the database's, or their files'.
QStringList expectedNames(bool tagged)
{
    QStringList names;
    for (MediaSong song : mediaSongs()) {
        if (tagged)
            song = asTagged(song);
        names << (song.artist + QLatin1Char('/') + song.album + QLatin1Char('/') + song.title).toLower();
    }
    names.sort();
    return names;
}

class FromFilesWindow : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString error = writeGpodMediaIPod(ipodRoot(), GpodFormat::ITunesDB, mediaSongs());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The files' tags rewritten where the database put them: the database stays healthy
        // and lists every file, but names each song otherwise.
        const std::vector<MediaSong> songs = mediaSongs();
        for (size_t i = 0; i < songs.size(); ++i) {
            const QString path = ipodRoot()
                                 + QStringLiteral("/iPod_Control/Music/F%1/S%2.%3")
                                       .arg(i % 3, 2, 10, QLatin1Char('0'))
                                       .arg(i, 3, 10, QLatin1Char('0'))
                                       .arg(songs[i].type);
            ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
            ASSERT_NO_FATAL_FAILURE(writeMediaFile(path, asTagged(songs[i])));
        }
        volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));
    }
    /// start(), with the chooser told before the first load whether to read from the files, as
    /// quillet's main() does for --from-files.
    Form1& startReading(bool fromFiles)
    {
        finish();
        return start([fromFiles](Form1& w) { w.chooser().setReadFromFiles(fromFiles); });
    }
};

TEST_F(FromFilesWindow, ShowsTheFilesNamesWhenAskedAndTheDatabasesOtherwise)
{
    const auto before = treeSnapshot(ipodRoot());
    // Read from the files first, then not: a cache the first reading left must not leak into
    // the second, nor the reverse.
    for (const bool fromFiles : {true, false, true}) {
        SCOPED_TRACE(fromFiles ? "--from-files" : "the database");
        Form1& w = startReading(fromFiles);

        EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(trackNames(w.library()), expectedNames(fromFiles));
        const QStringList artists = rows(w.lstArtists);
        EXPECT_EQ(artists.contains(QStringLiteral("Tagged Beta")), fromFiles)
            << artists.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(artists.contains(QStringLiteral("Beta")), !fromFiles) << artists.join(QLatin1Char('|')).toStdString();
        // Asked for, the songs from the files are no failure of the database to be told of.
        EXPECT_FALSE(w.lblMessage->text().contains(QStringLiteral("database"))) << w.lblMessage->text().toStdString();
    }
    EXPECT_EQ(treeSnapshot(ipodRoot()), before) << "the iPod was written to";
}

}  // namespace
}  // namespace quillet::test
