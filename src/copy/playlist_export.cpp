// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/playlist_export.h"

#include "library/library_tree.h"

namespace quillet {
namespace {

// A line break in a name would end the #EXTINF line and turn the rest into a path.
QByteArray onOneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    return line.toUtf8();
}

}  // namespace

QByteArray m3u8Text(const PlaylistRecord& playlist, const PlacedTracks& placed)
{
    QByteArray text;
    for (const qint32 index : playlist.Tracks) {
        const auto found = placed.find(index);
        if (found == placed.end())
            continue;
        const PlacedTrack& track = found->second;
        if (text.isEmpty())
            text = "#EXTM3U\n";
        // Players read -1 as "length unknown".
        const qint64 seconds = track.durationMs ? (*track.durationMs + 500) / 1000 : -1;
        // A track without an artist is named by its title alone: "UNKNOWN" is the tree's stand-in
        // for a name the library did not give, not a name.
        text += "#EXTINF:" + QByteArray::number(seconds) + ',';
        if (!track.artist.isEmpty() && track.artist != kUnknown)
            text += onOneLine(track.artist) + " - ";
        text += onOneLine(track.title) + '\n';
        text += "../" + onOneLine(track.pathInDestination) + '\n';
    }
    return text;
}

}  // namespace quillet
