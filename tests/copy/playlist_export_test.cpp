// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/playlist_export.h"

#include "library/library_tree.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(M3u8Text, ListsThePlacedTracksInThePlaylistsOrder)
{
    const PlacedTracks placed{
        {4,
         {QStringLiteral("ABBA/Arrival/02 Dancing Queen.mp3"), QStringLiteral("ABBA"), QStringLiteral("Dancing Queen"),
          230499}},
        {9,
         {QStringLiteral("Björk/Post/Army of Me.m4a"), QStringLiteral("Björk"), QStringLiteral("Army of Me"),
          std::nullopt}},
        {2, {QStringLiteral("Two\nLines.mp3"), QStringLiteral("A\rB"), QStringLiteral("C\nD"), 500}},
    };
    const struct {
        std::vector<qint32> tracks;
        const char* expected;
    } cases[] = {
        // Repeats stay; tracks not placed (7) are left out; durations round to whole seconds.
        {{9, 4, 7, 4},
         "#EXTM3U\n"
         "#EXTINF:-1,Björk - Army of Me\n../Björk/Post/Army of Me.m4a\n"
         "#EXTINF:230,ABBA - Dancing Queen\n../ABBA/Arrival/02 Dancing Queen.mp3\n"
         "#EXTINF:230,ABBA - Dancing Queen\n../ABBA/Arrival/02 Dancing Queen.mp3\n"},
        // A line break in a name cannot split an entry.
        {{2}, "#EXTM3U\n#EXTINF:1,A B - C D\n../Two Lines.mp3\n"},
        // Nothing placed: no file.
        {{7, 8}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        PlaylistRecord playlist;
        playlist.Name = QStringLiteral("Mix");
        playlist.Tracks = c.tracks;
        EXPECT_EQ(m3u8Text(playlist, placed), QByteArray(c.expected));
    }
}

}  // namespace
}  // namespace quillet
