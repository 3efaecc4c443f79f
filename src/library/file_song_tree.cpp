// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/file_song_tree.h"

#include "library/group_index.h"
#include "library/library_tree.h"
#include "library/shared_text.h"

namespace quillet {

// Turns songs read from files into tracks of the library tree in one pass. Each song is placed
// through a GroupIndex, which finds or makes its artist and album, and the running TrackCount
// numbers it.
void addFileSongs(Library& library, const QString& root, std::vector<FileSong>&& songs, bool details)
{
    // Comes before the clearing, so an empty list leaves even a trackless library as it was.
    if (songs.empty())
        return;
    if (library.TrackCount < 1) {
        library.Artists.clear();
        library.Details.clear();
        library.OwnSpellings.clear();
        library.Playlists.clear();
        library.TotalSize = 0;
    }
    GroupIndex groups(library.Artists);
    SharedTextPool texts;
    const QString prefix = root + QLatin1Char('/');
    for (FileSong& song : songs) {
        const size_t a = groups.artistOf(song.Artist);
        const size_t b = groups.albumOf(a, song.Album);
        // Taken only after both look-ups, as albumOf may grow the album vector and move its
        // records.
        ArtistRecord& artist = library.Artists[a];
        AlbumRecord& album = artist.Albums[b];
        const qint32 index = library.TrackCount;

        // Compared with case: "Abba" joining the group "ABBA" is kept, while a group just made has
        // the song's own spelling.
        SharedText ownArtist = song.Artist == artist.Name ? SharedText() : texts.get(song.Artist);
        SharedText ownAlbum = song.Album == album.Name ? SharedText() : texts.get(song.Album);
        if (!ownArtist.isEmpty() || !ownAlbum.isEmpty())
            library.OwnSpellings.push_back({index, std::move(ownArtist), std::move(ownAlbum)});

        TrackRecord& track = album.Tracks.emplace_back();
        track.Path = TrackPath(prefix + song.Path);
        track.Title = std::move(song.Title);
        track.FileSize = song.FileSize;
        track.TrackNumber = song.TrackNumber;
        track.Kind = song.Kind;
        track.DetailIndex = index;
        if (details)
            library.Details.push_back(std::move(song.Details));
        library.TotalSize += song.FileSize;
        ++library.TrackCount;
    }
}

}  // namespace quillet
