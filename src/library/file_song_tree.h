// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/file_song.h"

#include <QString>
#include <vector>

namespace quillet {

struct Library;

/// Adds `songs`, read from their files, to `library` as tracks, after whatever a reader loaded:
/// each at the end of its artist's album, grouped by their names as the database readers group
/// theirs (GroupIndex), with the next DetailIndex in load order, its details appended to
/// Library::Details when `details` is set, and its own spelling kept where its group is named
/// otherwise. TrackCount and TotalSize grow with them. A library still without a track is
/// emptied first (a reader that failed may leave an empty slot behind). `root` is the iPod's
/// root, without a trailing "/"; each track's Path is root + "/" + the song's Path.
void addFileSongs(Library& library, const QString& root, std::vector<FileSong>&& songs, bool details);

}  // namespace quillet
