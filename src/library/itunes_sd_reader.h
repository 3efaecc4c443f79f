// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The iPod shuffle's own song list, iPod_Control/iTunes/iTunesSD: the file the shuffle plays
// from. It holds no names (a shuffle's music carries them only in the files' tags), but it lists
// every song's file in the shuffle's order and, from the 3rd generation on, its playlists.

#include "library/error.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillet {

/// Which of its two layouts an iTunesSD file has.
enum class ShuffleLayout {
    None,   // nothing was read: an empty file, or one that could not be read as either layout
    Fixed,  // 1st and 2nd generation: 558-byte big-endian entries, no playlists
    Bdhs,   // 3rd and 4th generation: "bdhs" records, little-endian, with playlists
};

/// The file types an iTunesSD names.
namespace ShuffleFileType {
inline constexpr quint32 Mp3 = 1;
inline constexpr quint32 Aac = 2;
inline constexpr quint32 Wav = 4;
}  // namespace ShuffleFileType

/// One song of the shuffle's list, as its entry gives it.
struct ShuffleSong {
    /// Where the file lies, as the entry spells it: relative to the iPod's root, "/" separators
    /// ("/iPod_Control/Music/F02/PCQT.mp3").
    QString path;
    /// False when `path` would lead outside the iPod's root (absolute once its leading "/" is
    /// taken off, or with a ".." component) or names no file at all: the song is listed, but
    /// its file is never opened (shuffleSongFile gives nothing).
    bool followable = true;
    quint32 fileType = 0;     // ShuffleFileType, as the entry gives it
    quint16 trackNumber = 0;  // 3rd generation on; 0 when not given
    quint16 discNumber = 0;   // 3rd generation on; 0 when not given
    quint64 dbid = 0;         // 3rd generation on: the track's id in the iTunesDB beside it; 0 when not given
};

/// What a playlist of the shuffle holds.
enum class ShufflePlaylistKind { Playlist, Podcasts, Audiobooks };

/// One playlist of a 3rd or 4th generation shuffle. The file stores no names: the normal ones
/// are "Playlist 1", "Playlist 2", ... in the file's order, the others "Podcasts" and
/// "Audiobooks".
struct ShufflePlaylist {
    QString name;
    ShufflePlaylistKind kind = ShufflePlaylistKind::Playlist;
    std::vector<qint32> songs;  // indices into ShuffleDatabase::songs, in order; may repeat
};

/// An iTunesSD as read: a plain value, whoever reads it owns it.
struct ShuffleDatabase {
    ShuffleLayout layout = ShuffleLayout::None;
    std::vector<ShuffleSong> songs;          // in the file's order
    std::vector<ShufflePlaylist> playlists;  // the whole library (which every shuffle has) left out
    /// Set when the file could not be read to its end ("The iPod's database could not be read.
    /// PATH: reason"): reading stopped at the fault, and `songs` and `playlists` hold what came
    /// before it. A playlist's index of a song not read is dropped.
    Error error;

    /// Whether the whole file was read.
    bool readWhole() const { return !error; }
};

/// The largest iTunesSD read: some tens of thousands of songs, where a shuffle holds a few
/// thousand. A larger file is not a shuffle's song list, and is not read into memory.
inline constexpr qint64 kLargestShuffleDatabase = 32 * 1024 * 1024;

/// Reads the iTunesSD at `path` (a regular file only, opened without waiting and never
/// written). An empty file lists no songs and is no error.
ShuffleDatabase readITunesSD(const QString& path);

/// Reads the iTunesSD whose contents are `bytes`; `path` only names it in the error.
ShuffleDatabase parseITunesSD(const QByteArray& bytes, const QString& path);

/// The file of `song` on the iPod at `root`, found as the other readers' tracks are (tolerating
/// letter case); nothing when the song is not followable.
std::optional<QString> shuffleSongFile(const QString& root, const ShuffleSong& song);

}  // namespace quillet
