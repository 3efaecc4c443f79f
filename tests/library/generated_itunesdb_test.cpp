// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "support/generated_itunesdb.h"
#include "support/gpod_fixture.h"
#include "support/quiet_output.h"
#include "support/recording_reader_host.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef QUILLET_HAVE_LIBGPOD
#include <gpod/itdb.h>
#endif

// The benchmarks' largest libraries are written by our own writer in libgpod's layout: what the
// reader makes of such a file must be what it makes of libgpod's own file of the same tracks,
// and libgpod must parse it too (it is the benchmarks' anchor).

namespace quillet {
namespace {

// Writes one library of 900 tracks into a temporary folder before each test and checks the file
// from two sides. One test loads it and a counterpart from the libgpod fixture cache with
// LoadITunesDB, turns both loads into text lines and compares them in order. The other has libgpod
// parse the folder and checks tracks and playlist lengths against the generator's list. These
// constants size the written library, its counterpart and the expected counts, so they must stay
// the same in all the calls.
constexpr int kTracks = 900;
constexpr int kAlbums = 56;
constexpr int kArtists = 10;
constexpr int kPlaylists = 4;
constexpr int kPlaylistLength = 25;

/// Everything a load gives, line by line, with the paths under `root` told relative to it.
QStringList describeLoad(const QString& root)
{
    Library library;
    test::RecordingReaderHost host;
    LoadITunesDB(root, library, host);
    // Errors become the first lines, so a load that reports one no longer matches a clean load and
    // misses the expected line count.
    QStringList lines = host.errors;
    lines << QStringLiteral("tracks %1 size %2").arg(library.TrackCount).arg(library.TotalSize);
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                // DetailIndex ties a track in the tree to its entry in Details; at() throws on an
                // index out of range instead of reading past the end.
                const TrackDetails& details = library.Details.at(static_cast<size_t>(track.DetailIndex));
                lines << QStringList{artist.Name,
                                     album.Name,
                                     trackArtist(library, track, artist.Name),
                                     trackAlbum(library, track, album.Name),
                                     track.Title,
                                     QString::number(track.TrackNumber),
                                     QString::number(track.FileSize),
                                     QString::number(track.Kind),
                                     QString::number(track.DetailIndex),
                                     track.Path.toString().mid(root.size()),
                                     QString::number(details.MediaType.value_or(0))}
                             .join(QLatin1Char('|'));
            }
    for (const PlaylistRecord& playlist : library.Playlists) {
        QStringList tracks;
        for (const qint32 index : playlist.Tracks)
            tracks << QString::number(index);
        lines << playlist.Name + QLatin1Char(':') + tracks.join(QLatin1Char(','));
    }
    return lines;
}

class GeneratedITunesDB : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!test::gpodAvailable())
            GTEST_SKIP() << "this build has no libgpod";
        ASSERT_TRUE(m_dir.isValid());
        // The writer returns an error text. An empty one means success, and any other is printed
        // by the failed comparison.
        ASSERT_EQ(test::writeGeneratedITunesDB(m_dir.path(), test::generatedGpodLibrary(kTracks, kAlbums, kArtists),
                                               kPlaylists, kPlaylistLength),
                  QString());
    }

    QTemporaryDir m_dir;
};

TEST_F(GeneratedITunesDB, LoadsAsLibgpodsOwnFileOfTheSameTracks)
{
    QString error;
    const QString gpodRoot = test::cachedGpodLibraryWithPlaylists(test::GpodFormat::ITunesDB, kTracks, kAlbums,
                                                                  kArtists, kPlaylists, kPlaylistLength, &error);
    ASSERT_FALSE(gpodRoot.isEmpty()) << error.toStdString();
    const QStringList ours = describeLoad(m_dir.path());
    const QStringList gpods = describeLoad(gpodRoot);
    // The loop below indexes both lists with one counter, so equal lengths are a precondition and
    // not just a check.
    ASSERT_EQ(ours.size(), gpods.size());
    // 900 track lines, 4 playlist lines and the totals line make 905. This also shows that two
    // equally broken loads did not merely agree with each other.
    EXPECT_EQ(ours.size(), kTracks + kPlaylists + 1);
    for (qsizetype i = 0; i < ours.size(); ++i)
        ASSERT_EQ(ours[i].toStdString(), gpods[i].toStdString()) << "line " << i;
}

#ifdef QUILLET_HAVE_LIBGPOD
TEST_F(GeneratedITunesDB, LibgpodParsesIt)
{
    GError* gerror = nullptr;
    Itdb_iTunesDB* itdb = nullptr;
    {
        // The inner block ends quiet's lifetime right after the parse, before the assertions below
        // can print.
        test::QuietOutput quiet;
        itdb = itdb_parse(m_dir.path().toUtf8().constData(), &gerror);
    }
    ASSERT_NE(itdb, nullptr) << (gerror ? gerror->message : "no message");
    // g_error_free must not be given null, and gerror stays null when no error was set.
    if (gerror)
        g_error_free(gerror);
    EXPECT_EQ(g_list_length(itdb->tracks), guint{kTracks});
    const std::vector<test::GpodTrack> written = test::generatedGpodLibrary(kTracks, kAlbums, kArtists);
    // The count check above does not stop the test, so i < kTracks keeps the index inside written
    // if libgpod returns a longer list. Comparing by position also checks that the file keeps the
    // generator's order.
    int i = 0;
    for (GList* t = itdb->tracks; t && i < kTracks; t = t->next, ++i) {
        const auto* track = static_cast<const Itdb_Track*>(t->data);
        ASSERT_EQ(QString::fromUtf8(track->title ? track->title : ""), written[static_cast<size_t>(i)].title);
        ASSERT_EQ(QString::fromUtf8(track->ipod_path), written[static_cast<size_t>(i)].ipodPath);
        ASSERT_EQ(track->size, written[static_cast<size_t>(i)].size);
    }
    Itdb_Playlist* master = itdb_playlist_mpl(itdb);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->num, kTracks);
    // libgpod lists the master playlist beside the others, giving 4 + 1 = 5. The loop skips it
    // because it holds all 900 tracks, not 25.
    EXPECT_EQ(g_list_length(itdb->playlists), guint{kPlaylists + 1});
    for (GList* p = itdb->playlists; p; p = p->next) {
        const auto* playlist = static_cast<const Itdb_Playlist*>(p->data);
        if (playlist != master) {
            EXPECT_EQ(playlist->num, kPlaylistLength) << playlist->name;
        }
    }
    // Frees the tracks and playlists too, so the pointers borrowed above end here.
    itdb_free(itdb);
}
#endif

}  // namespace
}  // namespace quillet
