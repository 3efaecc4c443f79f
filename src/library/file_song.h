// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/library_tree.h"

#include <QString>
#include <QtGlobal>

namespace quillet {

/// One song as its own file names it, for an iPod whose database cannot say. The fields are the
/// ones a TrackRecord and its TrackDetails hold, under the same names and types, plus the artist
/// and album the library groups it under and the modification time that tells whether the file
/// changed since. Owned by whoever read it (a flat list, in path order).
struct FileSong {
    QString Path;    // under the iPod's root, "/" separators, as spelled on disk (TrackRecord::Path
                     // is the root, "/" and this)
    QString Title;   // the file's name without its extension when the tags give none
    QString Artist;  // kUnknown when the tags give none
    QString Album;   // kUnknown when the tags give none
    qint64 FileSize = 0;
    qint64 ModifiedNs = 0;   // the file's modification time, nanoseconds since 1970-01-01 UTC
    qint32 TrackNumber = 0;  // 0: none
    qint16 Kind = 1;         // 1 audio, 2 video (a container that holds a video track)
    TrackDetails Details;    // Genre, Composer, AlbumArtist, DurationMs, Year, DiscNumber,
                             // DiscCount, TrackCount, Rating, PlayCount, Compilation
};

}  // namespace quillet
