// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "support/gpod_fixture.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace quillet::test {

struct Rgb {
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
};

/// A picture of known colours handed to libgpod: four quadrants of one colour each, so that a
/// decoded cover shows orientation, size and where the padding was cut.
struct GpodCover {
    int width = 0;
    int height = 0;
    Rgb topLeft, topRight, bottomLeft, bottomRight;

    /// The colour at (fx, fy), each from 0 to 1 across the picture.
    Rgb colourAt(double fx, double fy) const;
};

/// One track with the cover libgpod is to store for it. `sameCoverAs` names an earlier track
/// (index into the list) whose picture this one uses too, as an album's tracks do.
struct GpodArtworkTrack {
    GpodTrack track;
    std::optional<GpodCover> cover;
    int sameCoverAs = -1;
};

/// Track `n` of `album` by "Artist": "Song n", an MP3 of 1000 bytes at F00/Sn.mp3, with `cover`
/// (or the picture of track `sameCoverAs`).
GpodArtworkTrack artworkTrack(int n, const QString& album, std::optional<GpodCover> cover, int sameCoverAs = -1);

/// Songs 1 and 2 of "Album", sharing song 1's cover: 200 x 200, red at the top left and black
/// elsewhere.
std::vector<GpodArtworkTrack> twoSongsSharingACover();

/// The models the artwork fixtures are written for.
enum class GpodArtworkModel {
    Video,       // iPod video: cover formats 1029 (200 x 200) and 1028 (100 x 100), an iTunesDB
    Classic,     // iPod classic: 1060 (320 x 320), 1055/1068 (128 x 128), 1061 (56 x 56); shares
                 // one image record among an album's tracks with the same picture
    NanoSQLite,  // 5th-generation nano, SQLite library; its cover formats come from the
                 // AlbumArt list of its SysInfoExtended (see kNanoAlbumArtFormats)
};

/// The AlbumArt list the nano's device description carries: 240 x 240 and 80 x 80 in 5-6-5
/// little-endian, and a larger 320 x 320 in 5-6-5 big-endian that a reader must not decode.
struct NanoAlbumArtFormat {
    quint32 id;
    int width;
    int height;
    const char* pixelFormat;
};
inline constexpr NanoAlbumArtFormat kNanoAlbumArtFormats[] = {
    {1073, 240, 240, "4C353635"},
    {1078, 80, 80, "4C353635"},
    {1081, 320, 320, "42353635"},
};

struct GpodArtworkResult {
    QString error;                  // empty on success
    std::vector<quint32> imageIds;  // per track, libgpod's image record id (mhii link); 0 for none
    std::vector<quint64> dbids;     // per track, the database id libgpod wrote
};

/// Writes `tracks` and their covers with libgpod under `root` for `model`. Image ids come from
/// libgpod's own track data after the write. The nano's device description lists `nanoFormats`
/// as its AlbumArt (the other models ignore them).
GpodArtworkResult writeGpodArtworkIPod(const QString& root, GpodArtworkModel model,
                                       const std::vector<GpodArtworkTrack>& tracks,
                                       std::span<const NanoAlbumArtFormat> nanoFormats = kNanoAlbumArtFormats);

}  // namespace quillet::test
