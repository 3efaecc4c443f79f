// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "support/gpod_fixture.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet::test {

/// One track with everything an iPod's database can say about it, as handed to libgpod (and as
/// libgpod reads it back). Zero numbers and empty texts mean "not set": libgpod stores them so.
struct RichGpodTrack {
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString composer;
    QString genre;
    QString filetype;       // the kind text, in the language of the program that synced
    quint32 mediaType = 1;  // 1 music, 2 movie, 4 podcast, 6 video podcast, 8 audio book, ...
    QString ipodPath;       // ":iPod_Control:Music:F00:ABCD.mp3"
    quint32 size = 0;       // bytes
    qint32 durationMs = 0;
    qint32 trackNumber = 0;
    qint32 trackCount = 0;
    qint32 discNumber = 0;
    qint32 discCount = 0;
    qint32 year = 0;
    bool compilation = false;
    quint32 rating = 0;  // stars x 20
    quint32 playCount = 0;
    quint32 skipCount = 0;
    qint64 lastPlayed = 0;   // seconds since 1970-01-01 UTC; 0 = never
    qint64 lastSkipped = 0;  // seconds since 1970-01-01 UTC; 0 = never
    qint64 dateAdded = 0;    // seconds since 1970-01-01 UTC; 0 = unknown
};

/// One user playlist: its tracks are indexes into RichGpodLibrary::tracks, in order; a track may
/// appear more than once.
struct RichGpodPlaylist {
    QString name;
    std::vector<int> tracks;
    bool podcast = false;
    bool smart = false;
};

/// A whole iPod: its tracks (in database order) and its user playlists (the master playlist,
/// which holds every track, is implied and not listed).
struct RichGpodLibrary {
    std::vector<RichGpodTrack> tracks;
    std::vector<RichGpodPlaylist> playlists;
};

/// A realistic small iPod: a two-disc album, a compilation, French, German and Japanese kind
/// texts and names, podcasts (audio and video), a movie, a music video, a TV show, an audio book
/// and a track with no tags; ratings, play and skip counts and dates on some tracks, none on
/// others. Playlists: one with a repeated track, a smart one (rules stored, members fixed), a
/// podcast one, an empty one and one with a non-ASCII name.
RichGpodLibrary richGpodLibrary();

/// Writes `library` with libgpod as `format` under the iPod root `root` (created when missing;
/// the media files themselves are not created). Returns an empty string on success, otherwise
/// what went wrong.
QString writeRichGpodLibrary(const QString& root, GpodFormat format, const RichGpodLibrary& library);

/// Reads the iPod under `root` with libgpod's own parser (itdb_parse): the reference that our
/// readers are compared with. Tracks come in libgpod's order; playlists skip the master. On
/// failure returns an empty library and sets `*error`.
RichGpodLibrary readGpodLibrary(const QString& root, QString* error);

}  // namespace quillet::test
