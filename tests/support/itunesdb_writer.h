// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillet::test {

/// Writes iTunesDB files byte by byte for tests, benchmarks and the demo iPod: a small writer of
/// our own, so edge cases (lying counts, cut files, odd object orders, raw bytes) are easy to make.
///
/// Layout written by iTunesDBBytes (all integers little-endian):
///   mhbd (database header) / mhsd type 1 / mhlt (count at +8) /
///     per track: mhit (file size at +36, track number at +44) followed by its mhods
///     (total length at +8, type at +12, UTF-16LE text from +40) /
///   per playlist set (default: one of type 2, empty) mhsd / mhlp (count at +8) /
///     per playlist: mhyp (master flag at +20, podcast flag at +42) with its name (mhod 1),
///     smart playlists' rules (mhod 50, 51) and items (mhip, track id at +24, then an mhod 100).
/// A compressed file keeps the mhbd header plain (2 at +12, the file's length at +8) and holds
/// everything after it as one zlib stream.

/// Types of the data objects (mhod) a track carries.
namespace ObjectType {
inline constexpr quint32 Title = 1;
inline constexpr quint32 Location = 2;
inline constexpr quint32 Album = 3;
inline constexpr quint32 Artist = 4;
inline constexpr quint32 Genre = 5;
inline constexpr quint32 Kind = 6;  // the file-type text, "MPEG audio file"
inline constexpr quint32 Composer = 12;
inline constexpr quint32 AlbumArtist = 22;
}  // namespace ObjectType

/// One data object of a track.
struct ITunesObject {
    quint32 type = 0;
    QString text;
};

/// One track as the writer puts it down.
struct ITunesTrack {
    // Each non-empty text becomes one string object, in the order title, location, album,
    // artist, genre, kind, composer, album artist. An empty text leaves its object out.
    QString title;
    QString location;  // as the iPod stores it: ":iPod_Control:Music:F00:ABCD.mp3"
    QString album;
    QString artist;
    QString genre;
    QString kind;
    QString composer;
    QString albumArtist;
    quint32 fileSize = 0;     // raw field: any 32-bit value, top bit included
    quint32 trackNumber = 0;  // raw field
    // Raw header fields, written where the header is long enough to hold them (offset).
    quint32 id = 0;          // unique id (16); 0: iTunesDBBytes gives the track its position + 1
    quint8 compilation = 0;  // (30)
    quint8 rating = 0;       // stars x 20 (31)
    quint32 durationMs = 0;  // (40)
    quint32 trackCount = 0;  // (48)
    quint32 year = 0;        // (52)
    quint32 playCount = 0;   // (80)
    quint32 lastPlayed = 0;  // seconds since 1904 on the device's clock (88)
    quint32 discNumber = 0;  // (92)
    quint32 discCount = 0;   // (96)
    quint32 dateAdded = 0;   // seconds since 1904 (104)
    quint32 skipCount = 0;   // (156)
    quint32 mediaType = 0;   // (208)
    quint32 artworkId = 0;   // (352)
    // When not empty, exactly these objects are written, in this order, in place of the ones
    // made from the texts above (empty texts, repeated types, any order).
    std::vector<ITunesObject> objects;
    // Bytes written after the track's objects: raw chunks or garbage inside the track.
    QByteArray trailing;
    // writeIPodFolder only: the media file's content, written at `location` under the root.
    // With fileSize 0 the content's length is written as the size.
    std::optional<QByteArray> media;
};

/// One playlist as the writer puts it down.
struct ITunesPlaylist {
    QString name;
    std::vector<quint32> items;  // track ids, in order
    bool master = false;
    bool podcast = false;
    bool smart = false;  // written with rule objects (mhod 50 and 51) before its items
    // Podcast list style: the items sit under one group heading (an mhip flagged 0x100).
    bool grouped = false;
    bool folder = false;  // the folder flag, the byte after the podcast flag
};

/// One data set of playlists: type 2 (the playlists) or 3 (the podcast list).
struct ITunesPlaylistSet {
    quint32 type = 2;
    std::vector<ITunesPlaylist> playlists;
};

/// Knobs of the whole file.
struct ITunesDBOptions {
    std::optional<quint32> announcedCount;  // mhlt's count; default: the number of tracks
    bool trackList = true;                  // false: no mhlt chunk at all, the tracks still follow
    // Bytes of each mhit header, at least 48. The reader passes over an mhit's first 49 bytes, so
    // with exactly 48 a track's first object goes unread.
    quint32 mhitHeaderSize = 0x184;
    bool playlistSection = true;  // the playlist sets; false: file ends after the tracks
    std::vector<ITunesPlaylistSet> playlistSets = {ITunesPlaylistSet{}};
    QByteArray afterPlaylists;            // raw bytes after the playlist sets (other data sets)
    bool compressed = false;              // the body as one zlib stream after the mhbd header
    QByteArray beforeTrackList;           // raw bytes between the first mhsd and the mhlt
    std::optional<qsizetype> truncateAt;  // keep only this many leading bytes (of the compressed file)
};

/// The chunks one by one, for files put together by hand in any order. Every length field is the
/// true one unless a function says otherwise.
namespace chunk {
QByteArray mhbd(quint32 totalLength, quint32 childCount = 2);
QByteArray mhsd(quint32 type, quint32 totalLength);
QByteArray mhlt(quint32 count);
QByteArray mhlp(quint32 count);
/// A track header of `headerSize` bytes; `totalLength` 0 means headerSize.
QByteArray mhit(quint32 fileSize, quint32 trackNumber, quint32 objectCount = 0, quint32 headerSize = 0x184,
                quint32 totalLength = 0, quint32 id = 0);
/// A string object holding `text` as UTF-16LE from +40.
QByteArray mhod(quint32 type, const QString& text);
/// A string object whose total-length field says `totalLength`, whatever `text` holds.
QByteArray mhodWithLength(quint32 type, quint32 totalLength, const QString& text);
/// Bytes of a little-endian 32-bit value.
QByteArray le32(quint32 value);
/// A playlist with its objects and items.
QByteArray mhyp(const ITunesPlaylist& playlist);
/// A data set of type `type` holding a playlist list of `playlists`.
QByteArray playlistSet(quint32 type, const std::vector<ITunesPlaylist>& playlists);
}  // namespace chunk

/// `body` as one zlib stream, as the compressed database holds everything after its header.
QByteArray zlibCompressed(const QByteArray& body);

/// The seconds since 1904-01-01 on the device's clock for `date` and `time` read on that clock
/// (which the reader takes to be this computer's).
quint32 macTime(const QDate& date, const QTime& time);

/// One entry of the device's Play Counts file.
struct PlayCountsRecord {
    quint32 plays = 0;
    quint32 lastPlayed = 0;  // seconds since 1904
    quint32 bookmark = 0;
    quint32 rating = 0;  // stars x 20
    quint32 skips = 0;
    quint32 lastSkipped = 0;
};

/// A Play Counts file ("mhdp", header 0x60) with entries of `entryLength` bytes (0x0C, 0x10,
/// 0x14 or 0x1C; the fields past it are left out).
QByteArray playCountsBytes(const std::vector<PlayCountsRecord>& entries, quint32 entryLength = 0x1C);

/// Writes `bytes` as root/iPod_Control/iTunes/Play Counts. False on failure.
bool writePlayCountsFile(const QString& root, const QByteArray& bytes);

/// Writes `bytes` as root/iPod_Control/iTunes/iTunesCDB, creating the folders. False on failure.
bool writeITunesCDBFile(const QString& root, const QByteArray& bytes);

/// The bytes of one track: its mhit and objects (and `trailing`).
QByteArray trackBytes(const ITunesTrack& track, quint32 mhitHeaderSize = 0x184);

/// A whole iTunesDB file.
QByteArray iTunesDBBytes(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options = {});

/// ":iPod_Control:Music:Fnn:name", the location the iPod gives a file in music folder `folder`.
QString musicLocation(int folder, const QString& fileName);

/// Writes `bytes` as root/iPod_Control/iTunes/iTunesDB, creating the folders. False on failure
/// (the reason goes to qWarning).
bool writeITunesDBFile(const QString& root, const QByteArray& bytes);

/// Writes an iPod folder: root/iPod_Control/iTunes/iTunesDB made from `tracks` and, for every
/// track with `media`, the file at its location (":" read as "/", under the root; locations that
/// would leave the root are refused). Also creates iPod_Control/Music. False on failure.
bool writeIPodFolder(const QString& root, const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options = {});

/// An iPod folder at `root` holding one song (Artist, Album, Song; no media file), for tests
/// that need an iPod to be found rather than read. False on failure.
bool writeOneSongIPod(const QString& root);

}  // namespace quillet::test
