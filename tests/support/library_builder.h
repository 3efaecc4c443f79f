// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Library trees built in memory, for browser and copy tests and the benchmarks.

#include "library/library_tree.h"

#include <QString>

#include <vector>

namespace quillet::test {

/// A track with the given title, track number, kind code (1 audio, 2 video) and size.
TrackRecord makeTrack(const QString& title, qint32 number = 0, qint16 kind = 1, qint64 size = 1000);
AlbumRecord makeAlbum(const QString& name, std::vector<TrackRecord> tracks);
ArtistRecord makeArtist(const QString& name, std::vector<AlbumRecord> albums);

/// A library over `artists`, with Path filled in ("/ipod/<artist>/<album>/<title>"), TrackCount
/// and TotalSize counted, as a reader leaves them.
Library makeLibrary(std::vector<ArtistRecord> artists);

/// Adds `track` to `library` under `artist` and `album` (each added at the end when the library
/// has none of that name yet) and counts it in TrackCount and TotalSize, as a reader does.
TrackRecord& addTrack(Library& library, const QString& artist, const QString& album, const TrackRecord& track);

/// A deterministic library of `tracks` tracks in about tracks/13 albums under about
/// tracks/80 artists (40 000 tracks: about 3000 albums and 500 artists), with names of
/// realistic lengths, some shared words, mixed letter case, a few accented names and about one
/// track in twenty a video. Sizes are 2 to 12 MB.
Library makeGeneratedLibrary(int tracks);

}  // namespace quillet::test
