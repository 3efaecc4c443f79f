// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/file_song_cache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace quillet {

namespace {

// Stores a list of songs in one binary file per identity and gives back a song only while its
// file's size and time still match. The file is the magic text, a 12-byte header (version, payload
// length, CRC-32) and a payload holding the identity, the song count and the songs. save() builds
// the payload first, because the header describes it; load() checks from the outside in and
// returns an empty cache at the first mismatch. writeSong and readSong must handle the same fields
// in the same order, so a change to either needs a new kVersion.
constexpr char kMagic[] = "QuilletFileSongs";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
// Far more than the songs of any iPod take (about a hundred bytes each); a larger file is not ours.
constexpr qint64 kMaxCacheBytes = qint64(1) << 30;

quint32 checksum(const QByteArray& bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // zlib takes a 32-bit length, so larger input is fed in pieces of at most 1 GiB, each
        // continuing the running CRC.
        const auto piece = static_cast<uInt>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.constData() + done), piece);
        done += piece;
    }
    return static_cast<quint32>(crc);
}

// A value follows the flag even when there is none (a default T), so the reader can take both
// without branching.
template <typename T> void writeOptional(QDataStream& out, const std::optional<T>& value)
{
    out << value.has_value() << (value ? *value : T());
}

/// Reads what writeOptional wrote; false when it cannot be such a value (an OptionalNumber never
/// holds its type's lowest value).
template <typename T> bool readOptional(QDataStream& in, std::optional<T>& value, bool number)
{
    bool has = false;
    T raw{};
    in >> has >> raw;
    // The check applies only when `number` is set: for a plain optional the lowest value is
    // ordinary, such as a play count of 0 or a compilation flag of false.
    if (has && number && raw == std::numeric_limits<T>::min())
        return false;
    value = has ? std::optional<T>(raw) : std::nullopt;
    return true;
}

template <typename T> bool readNumber(QDataStream& in, OptionalNumber<T>& number)
{
    std::optional<T> value;
    if (!readOptional(in, value, true))
        return false;
    number = value;
    return true;
}

void writeSong(QDataStream& out, const FileSong& s)
{
    const TrackDetails& d = s.Details;
    out << s.Path << s.Title << s.Artist << s.Album << s.FileSize << s.ModifiedNs << s.TrackNumber << s.Kind
        << d.Genre.text() << d.Composer.text() << d.AlbumArtist.text();
    writeOptional(out, d.DurationMs.toOptional());
    writeOptional(out, d.Year.toOptional());
    writeOptional(out, d.DiscNumber.toOptional());
    writeOptional(out, d.DiscCount.toOptional());
    writeOptional(out, d.TrackCount.toOptional());
    writeOptional(out, d.Rating.toOptional());
    writeOptional(out, d.PlayCount);
    writeOptional(out, d.Compilation);
}

bool readSong(QDataStream& in, FileSong& s)
{
    TrackDetails& d = s.Details;
    QString genre, composer, albumArtist;
    in >> s.Path >> s.Title >> s.Artist >> s.Album >> s.FileSize >> s.ModifiedNs >> s.TrackNumber >> s.Kind >> genre
        >> composer >> albumArtist;
    d.Genre = genre;
    d.Composer = composer;
    d.AlbumArtist = albumArtist;
    // && runs left to right, so the fields are read in the order they were written. The stream's
    // status keeps its first error, so the one check at the end also catches data that ran out in
    // an earlier field.
    return readNumber(in, d.DurationMs) && readNumber(in, d.Year) && readNumber(in, d.DiscNumber)
           && readNumber(in, d.DiscCount) && readNumber(in, d.TrackCount) && readNumber(in, d.Rating)
           && readOptional(in, d.PlayCount, false) && readOptional(in, d.Compilation, false)
           && in.status() == QDataStream::Ok;
}

void prepare(QDataStream& stream)
{
    // Both settings shape the bytes, so every stream here, reading or writing, must go through
    // this before its first value.
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::LittleEndian);
}

}  // namespace

QString FileSongCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quillet");
}

QString FileSongCache::fileName(const QString& folder, const QString& identity)
{
    // The identity may hold any character (a root path); its digest names the file.
    const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/songs-") + QString::fromLatin1(digest) + QStringLiteral(".cache");
}

FileSongCache FileSongCache::load(const QString& folder, const QString& identity)
{
    FileSongCache cache;
    QFile file(fileName(folder, identity));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes)
        return cache;
    const QByteArray bytes = file.readAll();
    // The 12 is three quint32 values; with this check the header is complete before it is decoded.
    if (bytes.size() < kMagicSize + 12 || !bytes.startsWith(QByteArray::fromRawData(kMagic, kMagicSize)))
        return cache;
    QDataStream header(bytes.mid(kMagicSize, 12));
    prepare(header);
    quint32 version = 0, length = 0, sum = 0;
    header >> version >> length >> sum;
    const QByteArray payload = bytes.mid(kMagicSize + 12);
    if (version != kVersion || length != static_cast<quint64>(payload.size()) || sum != checksum(payload))
        return cache;
    QDataStream in(payload);
    prepare(in);
    QString owner;
    quint32 count = 0;
    in >> owner >> count;
    // A song takes far more than one byte, so a count above the payload's size cannot be true;
    // refusing it here bounds the allocation below.
    if (in.status() != QDataStream::Ok || owner != identity || count > static_cast<quint64>(payload.size()))
        return cache;
    std::vector<FileSong> songs(count);
    for (FileSong& song : songs)
        if (!readSong(in, song))
            return cache;
    // Bytes left after the last song mean the payload does not have the expected layout.
    if (!in.atEnd())
        return cache;
    // Songs enter the cache only once all of them have been read, so no earlier return hands out a
    // partial list.
    cache.m_songs = std::move(songs);
    cache.m_byPath.reserve(static_cast<qsizetype>(cache.m_songs.size()));
    // The hash holds positions in m_songs, not pointers; if a path occurs twice, the later song is
    // the one found.
    for (qsizetype i = 0; i < static_cast<qsizetype>(cache.m_songs.size()); ++i)
        cache.m_byPath.insert(cache.m_songs[static_cast<size_t>(i)].Path, i);
    return cache;
}

bool FileSongCache::save(const QString& folder, const QString& identity, const std::vector<FileSong>& songs)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        prepare(out);
        out << identity << static_cast<quint32>(songs.size());
        for (const FileSong& song : songs)
            writeSong(out, song);
    }
    QByteArray header;
    {
        QDataStream out(&header, QIODevice::WriteOnly);
        prepare(out);
        out << kVersion << static_cast<quint32>(payload.size()) << checksum(payload);
    }
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile writes a temporary file beside the cache and renames it over the cache only when
    // everything was written: a reader never meets half a cache.
    QSaveFile file(fileName(folder, identity));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kMagic, kMagicSize);
    file.write(header);
    file.write(payload);
    // The writes above go unchecked because commit() returns false if one of them failed, and then
    // leaves the old cache in place.
    return file.commit();
}

// Any difference counts as a change, even an older time. The pointer leads into this cache's own
// songs, so it must not outlive the cache.
const FileSong* FileSongCache::find(const QString& path, qint64 size, qint64 modifiedNs) const
{
    const auto found = m_byPath.constFind(path);
    if (found == m_byPath.cend())
        return nullptr;
    const FileSong& song = m_songs[static_cast<size_t>(*found)];
    return song.FileSize == size && song.ModifiedNs == modifiedNs ? &song : nullptr;
}

}  // namespace quillet
