// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <unordered_map>
#include <vector>

namespace quillet {

struct PlaylistRecord;

/// A track that a copy run left in the destination (copied, replaced, or found there and
/// skipped), as a playlist file names it.
struct PlacedTrack {
    QString pathInDestination;  // relative to the destination folder, "/"-separated
    QString artist;
    QString title;
    std::optional<qint64> durationMs;
};

/// The placed tracks of one run, by TrackRecord::DetailIndex.
using PlacedTracks = std::unordered_map<qint32, PlacedTrack>;

/// The folder under the destination that holds the playlist files.
inline const QString kPlaylistsFolder = QStringLiteral("Playlists");

/// The text of an M3U8 file (UTF-8, no byte-order mark) for the placed tracks of `playlist`,
/// in its order, repeats kept: "#EXTM3U", then "#EXTINF:SECONDS,ARTIST - TITLE" (or
/// "#EXTINF:SECONDS,TITLE" for a track without an artist) and the path relative to the
/// playlists folder for each. Empty when none of its tracks was placed (no file
/// is then written).
QByteArray m3u8Text(const PlaylistRecord& playlist, const PlacedTracks& placed);

}  // namespace quillet
