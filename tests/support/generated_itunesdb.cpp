// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/generated_itunesdb.h"

#include "support/itunesdb_writer.h"

#include <QDir>

namespace quillet::test {

namespace {

/// The length of the track headers libgpod writes.
constexpr quint32 kGpodTrackHeader = 0x248;

}  // namespace

// Place 2 of playlist 1 in a library of 1000 tracks is (797 + 15838) % 1000 = track 635. The
// products are taken in 64 bits so that large places do not overflow an int. `trackCount` must not
// be 0. As 7919 is prime, a playlist repeats a track only after `trackCount` places, unless 7919
// divides that count.
qsizetype generatedPlaylistTrack(int p, int k, qsizetype trackCount)
{
    return static_cast<qsizetype>((static_cast<qint64>(p) * 797 + static_cast<qint64>(k) * 7919) % trackCount);
}

// Converts all tracks first, since the playlists look up their track ids in `written`, then builds
// the playlists and hands both to the writer in one go.
QString writeGeneratedITunesDB(const QString& root, const std::vector<GpodTrack>& tracks, int playlistCount,
                               int playlistLength)
{
    std::vector<ITunesTrack> written;
    written.reserve(tracks.size());
    ITunesPlaylist master;
    master.name = QStringLiteral("Quillet Test iPod");
    master.master = true;
    master.items.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const GpodTrack& t = tracks[i];
        ITunesTrack track;
        // libgpod's order of the objects: title, artist, album, kind, location.
        if (!t.title.isEmpty())
            track.objects.push_back({ObjectType::Title, t.title});
        if (!t.artist.isEmpty())
            track.objects.push_back({ObjectType::Artist, t.artist});
        if (!t.album.isEmpty())
            track.objects.push_back({ObjectType::Album, t.album});
        // Unlike the three texts above, kind and location get an object even when they are empty.
        track.objects.push_back({ObjectType::Kind, t.filetype});
        track.objects.push_back({ObjectType::Location, t.ipodPath});
        track.fileSize = t.size;
        track.trackNumber = static_cast<quint32>(t.trackNumber);
        track.mediaType = t.mediaType;
        // Ids start at 1 and follow the order of `tracks`: the track at index 0 gets id 1. The
        // playlists hold these ids, not indexes.
        track.id = static_cast<quint32>(i + 1);
        master.items.push_back(track.id);
        written.push_back(std::move(track));
    }
    // The master is copied in here, so it must already list every track, and it comes first, ahead
    // of the generated playlists.
    std::vector<ITunesPlaylist> playlists{master};
    // An empty library gets no generated playlists, whatever `playlistCount` says;
    // generatedPlaylistTrack would otherwise divide by zero.
    for (int p = 0; p < playlistCount && !tracks.empty(); ++p) {
        ITunesPlaylist playlist;
        playlist.name = QStringLiteral("Playlist %1").arg(p + 1);
        for (int k = 0; k < playlistLength; ++k)
            playlist.items.push_back(
                written[static_cast<size_t>(generatedPlaylistTrack(p, k, static_cast<qsizetype>(tracks.size())))].id);
        playlists.push_back(std::move(playlist));
    }
    ITunesDBOptions options;
    options.mhitHeaderSize = kGpodTrackHeader;
    // libgpod writes the podcast set (3) before the playlists (2), each with the master.
    options.playlistSets = {ITunesPlaylistSet{3, playlists}, ITunesPlaylistSet{2, playlists}};
    if (!QDir().mkpath(root + QStringLiteral("/iPod_Control/Music")))
        return QStringLiteral("cannot create %1/iPod_Control/Music").arg(root);
    if (!writeITunesDBFile(root, iTunesDBBytes(written, options)))
        return QStringLiteral("cannot write the iTunesDB under %1").arg(root);
    return {};
}

}  // namespace quillet::test
