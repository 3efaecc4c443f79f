// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet::test {

/// One track as handed to libgpod, which then writes it into a real iPod database. The fields
/// are the ones our readers take back out, so a round trip can compare them one by one.
struct GpodTrack {
    QString title;
    QString artist;
    QString album;
    qint32 trackNumber = 0;
    quint32 size = 0;       // bytes; libgpod keeps sizes as 32-bit unsigned numbers
    QString filetype;       // the kind text, e.g. "MPEG audio file"
    quint32 mediaType = 1;  // libgpod's media type: 1 audio, 2 movie, 8 audio book, ...
    QString ipodPath;       // as the iPod stores it: ":iPod_Control:Music:F00:ABCD.mp3"
};

/// Which database libgpod writes.
enum class GpodFormat {
    ITunesDB,    // a classic iTunesDB
    NanoSQLite,  // the SQLite pair of a 5th-generation nano (plus its iTunesCDB and empty iTunesDB)
};

/// Whether this build has libgpod; without it every writer below fails with a message.
bool gpodAvailable();

/// Writes `tracks` with libgpod as `format` under the iPod root `root` (created when missing;
/// the media files themselves are not created). Returns an empty string on success, otherwise
/// what went wrong. libgpod's chatter on stdout and stderr is suppressed.
QString writeGpodLibrary(const QString& root, GpodFormat format, const std::vector<GpodTrack>& tracks);

/// A deterministic generated library of `trackCount` tracks spread over about `albumCount`
/// albums and `artistCount` artists, with case variants of some artist names, a few videos and
/// empty tags, for benchmarks and large round trips.
std::vector<GpodTrack> generatedGpodLibrary(int trackCount, int albumCount, int artistCount);

/// The root of the generated library (generatedGpodLibrary with the same numbers) written as
/// `format`, made once into a cache folder under the build directory
/// (QUILLET_BINARY_DIR/fixture-cache) and reused by later calls and later runs: libgpod's writer
/// is quadratic and needs about a minute for 40 000 tracks (3 000 take a second); an iTunesDB
/// of more than 100 000 tracks is written by our own writer in libgpod's layout instead
/// (writeGeneratedITunesDB), which libgpod still parses for the benchmarks' anchors. Safe when
/// several processes ask at once (each builds into a folder of its own and the first finished
/// one is renamed into place). Returns an empty string and sets `*error` when libgpod fails.
QString cachedGpodLibrary(GpodFormat format, int trackCount, int albumCount, int artistCount, QString* error = nullptr);

/// cachedGpodLibrary with `playlistCount` user playlists of `playlistLength` tracks each (spread
/// over the library by a fixed stride), as a full iPod's owner keeps them; cached beside it.
QString cachedGpodLibraryWithPlaylists(GpodFormat format, int trackCount, int albumCount, int artistCount,
                                       int playlistCount, int playlistLength, QString* error = nullptr);

}  // namespace quillet::test
