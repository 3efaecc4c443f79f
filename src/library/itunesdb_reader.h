// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

struct Library;
class ReaderHost;

/// Reads root + "/iPod_Control/iTunes/iTunesDB" (found case-tolerantly) into `library`:
/// replaces Artists on the first stored track, sets TrackCount and TotalSize, fills Details
/// (merged with the device's Play Counts) and Playlists, reports progress, status and its single
/// error box through `host`. A compressed database is inflated as it is read. Never writes to
/// the device.
void LoadITunesDB(const QString& root, Library& library, ReaderHost& host);

/// LoadITunesDB of root + "/iPod_Control/iTunes/iTunesCDB", the compressed database of the
/// later nanos.
void LoadITunesCDB(const QString& root, Library& library, ReaderHost& host);

/// LoadITunesDB (or, with `compressed`, LoadITunesCDB) for a caller that shows only the tree
/// and the playlists: the same tree, counts, playlists, progress and errors, but Details stays
/// empty and the Play Counts are not read. The details would otherwise take as much memory as
/// the tree itself.
void LoadITunesDBWithoutDetails(const QString& root, Library& library, ReaderHost& host, bool compressed);

}  // namespace quillet
