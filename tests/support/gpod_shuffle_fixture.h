// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet::test {

/// The iPod shuffles libgpod is told it writes for, by their model numbers. libgpod then writes
/// the iTunesSD layout of that generation beside the iTunesDB.
enum class GpodShuffleModel {
    FirstGeneration,   // M9724: the big-endian layout of 558-byte entries
    ThirdGeneration,   // MB867: the "bdhs" layout with playlists
    FourthGeneration,  // MC584: the "bdhs" layout with playlists
};

/// One song as handed to libgpod.
struct GpodShuffleSong {
    QString ipodPath;  // as the iTunesDB stores it: ":iPod_Control:Music:F00:ABCD.mp3"
    QString filetype;  // the kind text libgpod takes the iTunesSD's file type from ("MPEG audio file")
    qint32 trackNumber = 0;
    qint32 discNumber = 0;
    quint32 mediaType = 1;  // 1 audio, 4 podcast, 8 audio book
    quint64 dbid = 0;
};

/// One playlist as handed to libgpod: its name (which the iTunesSD does not keep) and its songs
/// as indices into the songs.
struct GpodShufflePlaylist {
    QString name;
    bool podcasts = false;  // libgpod's podcast list
    std::vector<int> songs;
};

/// Writes an iPod shuffle of `model` with libgpod under `root` (created when missing; the media
/// files themselves are not created): its model number into the device description, `songs` in
/// this order into the master playlist, and `playlists` after it. Returns an empty string when
/// iPod_Control/iTunes/iTunesSD was written, otherwise what went wrong.
QString writeGpodShuffle(const QString& root, GpodShuffleModel model, const std::vector<GpodShuffleSong>& songs,
                         const std::vector<GpodShufflePlaylist>& playlists);

}  // namespace quillet::test
