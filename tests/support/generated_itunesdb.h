// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

/// The generated benchmark libraries written by our own iTunesDB writer, laid out as libgpod lays them out.

#include "support/gpod_fixture.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet::test {

/// The track (an index into the library) at place `k` of generated playlist `p`, of a library
/// of `trackCount` tracks: a fixed stride over the whole library.
qsizetype generatedPlaylistTrack(int p, int k, qsizetype trackCount);

/// Writes `tracks` as root/iPod_Control/iTunes/iTunesDB with our own writer, in the layout
/// libgpod gives the same tracks (its 584-byte track headers, the objects it writes, the master
/// playlist in both playlist sets) plus `playlistCount` playlists of `playlistLength` tracks
/// (generatedPlaylistTrack), so that its reading costs what reading libgpod's file costs and
/// libgpod itself parses it. For the libraries libgpod's writer is too slow for: its time grows
/// with the square of the tracks, and 500 000 take it well over half an hour; this takes
/// seconds. Returns an empty string on success, otherwise what went wrong.
QString writeGeneratedITunesDB(const QString& root, const std::vector<GpodTrack>& tracks, int playlistCount,
                               int playlistLength);

}  // namespace quillet::test
