// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The JSON lines that `list --json` and `playlists --json` print: one object per line, in UTF-8,
// keys in a fixed order so that a person can read them too.

#include <QByteArray>
#include <QString>

#include <vector>

namespace quillet {
struct ArtistRecord;
struct AlbumRecord;
struct TrackRecord;
struct TrackDetails;
struct PlaylistRecord;
struct Library;
}  // namespace quillet

namespace quillet::cli {

/// `text` as a JSON string, quotes included: quote, backslash and control characters escaped.
void appendJsonString(QByteArray& out, const QString& text);

/// One track of the listing: the seven values of the TSV listing, then the details the database
/// has (absent ones left out). The artist and album are the track's own, as its database spells
/// them (the TSV listing gives its group's names). `details` may be null.
QByteArray trackJson(const Library& library, const ArtistRecord& artist, const AlbumRecord& album,
                     const TrackRecord& track, const TrackDetails* details);

/// Where each loaded track sits in the tree, by its DetailIndex: what a playlist's references
/// lead to. Entries of tracks not in the tree are null.
struct TrackPlace {
    const ArtistRecord* artist = nullptr;
    const AlbumRecord* album = nullptr;
    const TrackRecord* track = nullptr;
};
std::vector<TrackPlace> tracksByDetailIndex(const Library& library);

/// One playlist: its name, whether it is the podcasts list or a smart one, and its tracks in
/// order (each track's own artist, album and title, and its path; references that lead nowhere
/// are left out).
QByteArray playlistJson(const Library& library, const PlaylistRecord& playlist, const std::vector<TrackPlace>& places);

}  // namespace quillet::cli
