#pragma once

#include <QByteArray>
#include <QString>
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
///   mhsd type 2 / mhlp (an empty playlist list), which closes the track list.

/// Types of the data objects (mhod) a track carries.
namespace ObjectType {
inline constexpr quint32 Title = 1;
inline constexpr quint32 Location = 2;
inline constexpr quint32 Album = 3;
inline constexpr quint32 Artist = 4;
inline constexpr quint32 Genre = 5;
inline constexpr quint32 Kind = 6;  // the file-type text, "MPEG audio file"
}  // namespace ObjectType

/// One data object of a track.
struct ITunesObject {
    quint32 type = 0;
    QString text;
};

/// One track as the writer puts it down.
struct ITunesTrack {
    // Each non-empty text becomes one string object, in the order title, location, album,
    // artist, genre, kind. An empty text leaves its object out.
    QString title;
    QString location;  // as the iPod stores it: ":iPod_Control:Music:F00:ABCD.mp3"
    QString album;
    QString artist;
    QString genre;
    QString kind;
    quint32 fileSize = 0;     // raw field: any 32-bit value, top bit included
    quint32 trackNumber = 0;  // raw field
    // When not empty, exactly these objects are written, in this order, in place of the ones
    // made from the texts above (empty texts, repeated types, any order).
    std::vector<ITunesObject> objects;
    // Bytes written after the track's objects: raw chunks or garbage inside the track.
    QByteArray trailing;
    // writeIPodFolder only: the media file's content, written at `location` under the root.
    // With fileSize 0 the content's length is written as the size.
    std::optional<QByteArray> media;
};

/// Knobs of the whole file.
struct ITunesDBOptions {
    std::optional<quint32> announcedCount;  // mhlt's count; default: the number of tracks
    bool trackList = true;                   // false: no mhlt chunk at all, the tracks still follow
    // Bytes of each mhit header, at least 48. The reader passes over an mhit's first 49 bytes, so
    // with exactly 48 a track's first object goes unread.
    quint32 mhitHeaderSize = 0x184;
    bool playlistSection = true;             // the closing mhsd type 2; false: file ends after the tracks
    QByteArray beforeTrackList;              // raw bytes between the first mhsd and the mhlt
    std::optional<qsizetype> truncateAt;     // keep only this many leading bytes
};

/// The chunks one by one, for files put together by hand in any order. Every length field is the
/// true one unless a function says otherwise.
namespace chunk {
QByteArray mhbd(quint32 totalLength, quint32 childCount = 2);
QByteArray mhsd(quint32 type, quint32 totalLength);
QByteArray mhlt(quint32 count);
QByteArray mhlp(quint32 count);
/// A track header of `headerSize` bytes; `totalLength` 0 means headerSize.
QByteArray mhit(quint32 fileSize, quint32 trackNumber, quint32 objectCount = 0,
                quint32 headerSize = 0x184, quint32 totalLength = 0, quint32 id = 0);
/// A string object holding `text` as UTF-16LE from +40.
QByteArray mhod(quint32 type, const QString& text);
/// A string object whose total-length field says `totalLength`, whatever `text` holds.
QByteArray mhodWithLength(quint32 type, quint32 totalLength, const QString& text);
/// Bytes of a little-endian 32-bit value.
QByteArray le32(quint32 value);
}  // namespace chunk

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
bool writeIPodFolder(const QString& root, const std::vector<ITunesTrack>& tracks,
                     const ITunesDBOptions& options = {});

/// An iPod folder at `root` holding one song (Artist, Album, Song; no media file), for tests
/// that need an iPod to be found rather than read. False on failure.
bool writeOneSongIPod(const QString& root);

}  // namespace quillet::test
