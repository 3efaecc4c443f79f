// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunes_sd_reader.h"

#include "library/device_path.h"
#include "library/library_loading.h"
#include "library/regular_file.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {

// The 1st and 2nd generation: an 18-byte header, then one fixed entry per song, 3-byte
// big-endian numbers.
constexpr qint64 kFixedHeaderLength = 18;
constexpr qint64 kFixedEntryLength = 558;
constexpr qint64 kFixedTypeAt = 27;
constexpr qint64 kFixedPathAt = 33;
constexpr qint64 kFixedPathUnits = 261;  // UTF-16 code units, up to the flags at 555

// The 3rd and 4th generation: records found through offsets, 4-byte little-endian numbers.
constexpr qint64 kBdhsFields = 44;  // the header's fields read, up to the playlist list's offset
constexpr qint64 kSongListAt = 36;
constexpr qint64 kPlaylistListAt = 40;
constexpr qint64 kSongListOffsets = 20;
constexpr qint64 kSongTypeAt = 20;
constexpr qint64 kSongPathAt = 24;
constexpr qint64 kSongPathBytes = 256;
constexpr qint64 kSongLeastBytes = 4 + kSongPathAt + kSongPathBytes;  // its offset and its record
constexpr qint64 kSongNumbersAt = 316;  // the track number, then the disc number, 16 bits each
constexpr qint64 kSongDbidAt = 328;
constexpr qint64 kPlaylistListFields = 12;  // its name, length and (16-bit) count
constexpr qint64 kPlaylistTypeAt = 24;
constexpr qint64 kPlaylistSongs = 44;

// Playlist types of the 3rd generation on. Type 1, the whole library, is no playlist.
constexpr quint32 kNormalPlaylist = 2;
constexpr quint32 kPodcastPlaylist = 3;
constexpr quint32 kAudiobookPlaylist = 4;

/// Reads one iTunesSD's bytes into a ShuffleDatabase, stopping at the first fault. Every read
/// is checked against the end first, in 64-bit arithmetic, so no offset or count of the file
/// can lead a read outside it, and every loop is bounded by the file's size.
class ITunesSDParser {
  public:
    ITunesSDParser(const QByteArray& bytes, const QString& path)
        : m_data(bytes.constData()), m_size(bytes.size()), m_path(path)
    {
    }

    ShuffleDatabase parse()
    {
        if (m_size == 0)
            return std::move(m_result);  // an empty file lists no songs
        if (holds(0, 4) && std::memcmp(m_data, "bdhs", 4) == 0)
            parseBdhs();
        else
            parseFixed();
        return std::move(m_result);
    }

  private:
    bool holds(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= m_size && count <= m_size - at; }
    bool signatureAt(qint64 at, const char (&name)[5]) const
    {
        return holds(at, 4) && std::memcmp(m_data + at, name, 4) == 0;
    }
    quint32 u24be(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data + at);
        return quint32{p[0]} << 16 | quint32{p[1]} << 8 | quint32{p[2]};
    }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_data + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_data + at); }
    quint64 u64(qint64 at) const { return qFromLittleEndian<quint64>(m_data + at); }

    /// The file ends before what it announces.
    void cut(const QString& reason) { fail(ErrorNumber::InputPastEndOfFile, reason); }
    /// The file holds something else where a record should be.
    void bad(const QString& reason) { fail(ErrorNumber::TypeMismatch, reason); }
    void fail(int number, const QString& reason) { m_result.error = unreadableDatabase(number, m_path, reason); }
    QString tooShort() const { return QStringLiteral("holds %1 bytes, too few for its header").arg(m_size); }

    void parseFixed()
    {
        if (!holds(0, kFixedHeaderLength))
            return cut(tooShort());
        if (u24be(6) != kFixedHeaderLength)
            return bad(QStringLiteral("does not begin with a shuffle's database header (bdhs, or the 18-byte "
                                      "header of the first generations)"));
        m_result.layout = ShuffleLayout::Fixed;
        const quint32 count = u24be(0);
        m_result.songs.reserve(std::min<size_t>(count, static_cast<size_t>(m_size / kFixedEntryLength)));
        for (quint32 i = 0; i < count; ++i) {
            const qint64 at = kFixedHeaderLength + qint64{i} * kFixedEntryLength;
            if (!holds(at, kFixedEntryLength))
                return cut(
                    QStringLiteral("ends before the end of song %1 of the %2 it announces").arg(i + 1).arg(count));
            if (const quint32 length = u24be(at); length != kFixedEntryLength)
                return bad(QStringLiteral("song %1 gives its entry's length as %2, not %3")
                               .arg(i + 1)
                               .arg(length)
                               .arg(kFixedEntryLength));
            ShuffleSong song;
            song.fileType = u24be(at + kFixedTypeAt);
            song.path = utf16Path(at + kFixedPathAt);
            keep(std::move(song));
        }
    }

    void parseBdhs()
    {
        if (!holds(0, kBdhsFields))
            return cut(tooShort());
        const quint32 headerLength = u32(8);
        if (headerLength < kBdhsFields)
            return bad(QStringLiteral("gives its header's length as %1, too short for one").arg(headerLength));
        if (!holds(0, headerLength))
            return cut(tooShort());
        m_result.layout = ShuffleLayout::Bdhs;
        if (readSongList(u32(kSongListAt)))
            readPlaylistList(u32(kPlaylistListAt));
    }

    bool readSongList(qint64 at)
    {
        if (!holds(at, 12))
            return cutAt(QStringLiteral("its song list"), at);
        if (!signatureAt(at, "hths"))
            return badAt(QStringLiteral("song list (hths)"), QStringLiteral("its song list"), at);
        const quint32 count = u32(at + 8);
        // Offsets may repeat, but songs of a real file do not share records: no more songs are
        // read than the file could hold, however often an offset names one record.
        const qint64 most = m_size / kSongLeastBytes;
        m_result.songs.reserve(std::min<size_t>(count, static_cast<size_t>(most)));
        for (quint32 i = 0; i < count; ++i) {
            const qint64 slot = at + kSongListOffsets + 4 * qint64{i};
            if (!holds(slot, 4)) {
                cut(QStringLiteral("ends inside its song list, after %1 of the %2 songs it announces")
                        .arg(i)
                        .arg(count));
                return false;
            }
            if (i >= most) {
                cut(QStringLiteral("announces %1 songs, more than its %2 bytes could hold").arg(count).arg(m_size));
                return false;
            }
            if (!readSong(u32(slot), i + 1))
                return false;
        }
        return true;
    }

    bool readSong(qint64 at, quint32 number)
    {
        const QString what = QStringLiteral("song %1").arg(number);
        if (!holds(at, 8))
            return cutAt(what, at);
        if (!signatureAt(at, "rths"))
            return badAt(QStringLiteral("song record (rths)"), what, at);
        const quint32 length = u32(at + 4);
        if (length < kSongPathAt + kSongPathBytes) {
            bad(QStringLiteral("%1 (at offset %2) gives its record's length as %3, too short for its path")
                    .arg(what)
                    .arg(at)
                    .arg(length));
            return false;
        }
        if (!holds(at, length))
            return cutAt(what, at);
        ShuffleSong song;
        song.fileType = u32(at + kSongTypeAt);
        const char* path = m_data + at + kSongPathAt;
        const auto* end = static_cast<const char*>(std::memchr(path, 0, kSongPathBytes));
        song.path = QString::fromUtf8(path, end ? end - path : kSongPathBytes);
        if (length >= kSongNumbersAt + 4) {
            song.trackNumber = u16(at + kSongNumbersAt);
            song.discNumber = u16(at + kSongNumbersAt + 2);
        }
        if (length >= kSongDbidAt + 8)
            song.dbid = u64(at + kSongDbidAt);
        keep(std::move(song));
        return true;
    }

    void readPlaylistList(qint64 at)
    {
        if (!holds(at, kPlaylistListFields)) {
            cutAt(QStringLiteral("its playlist list"), at);
            return;
        }
        if (!signatureAt(at, "hphs")) {
            badAt(QStringLiteral("playlist list (hphs)"), QStringLiteral("its playlist list"), at);
            return;
        }
        // The offsets of the playlists close the list's header, whatever fields come before them.
        const quint32 headerLength = u32(at + 4);
        const quint16 count = u16(at + 8);
        if (headerLength < kPlaylistListFields + 4 * qint64{count}) {
            bad(QStringLiteral("gives its playlist list's header as %1 bytes, too few for the %2 playlists it "
                               "announces")
                    .arg(headerLength)
                    .arg(count));
            return;
        }
        const qint64 offsets = at + headerLength - 4 * qint64{count};
        for (quint16 i = 0; i < count; ++i) {
            const qint64 slot = offsets + 4 * qint64{i};
            if (!holds(slot, 4)) {
                cut(QStringLiteral("ends inside its playlist list, after %1 of the %2 playlists it announces")
                        .arg(i)
                        .arg(count));
                return;
            }
            if (!readPlaylist(u32(slot), i + 1))
                return;
        }
    }

    bool readPlaylist(qint64 at, int number)
    {
        const QString what = QStringLiteral("playlist %1").arg(number);
        if (!holds(at, kPlaylistSongs))
            return cutAt(what, at);
        if (!signatureAt(at, "lphs"))
            return badAt(QStringLiteral("playlist record (lphs)"), what, at);
        ShufflePlaylist playlist;
        switch (u32(at + kPlaylistTypeAt)) {
        case kNormalPlaylist:
            playlist.name = QStringLiteral("Playlist %1").arg(++m_normalPlaylists);
            break;
        case kPodcastPlaylist:
            playlist.name = QStringLiteral("Podcasts");
            playlist.kind = ShufflePlaylistKind::Podcasts;
            break;
        case kAudiobookPlaylist:
            playlist.name = QStringLiteral("Audiobooks");
            playlist.kind = ShufflePlaylistKind::Audiobooks;
            break;
        default:
            return true;  // the whole library, or a kind this reader does not know
        }
        const quint32 count = u32(at + 8);
        playlist.songs.reserve(std::min<size_t>(count, static_cast<size_t>((m_size - at) / 4)));
        const auto songCount = static_cast<quint32>(m_result.songs.size());
        bool whole = true;
        for (quint32 k = 0; k < count; ++k) {
            const qint64 slot = at + kPlaylistSongs + 4 * qint64{k};
            if (!holds(slot, 4)) {
                cut(QStringLiteral("ends inside %1, after %2 of the %3 songs it announces")
                        .arg(what)
                        .arg(k)
                        .arg(count));
                whole = false;
                break;
            }
            // As with the songs: playlists may share a record, but all of them together hold no
            // more entries than the file has room for.
            if (m_entriesLeft-- == 0) {
                cut(QStringLiteral("announces more playlist entries than its %1 bytes could hold").arg(m_size));
                whole = false;
                break;
            }
            if (const quint32 index = u32(slot); index < songCount)
                playlist.songs.push_back(static_cast<qint32>(index));
        }
        m_result.playlists.push_back(std::move(playlist));
        return whole;
    }

    /// The file ends inside `what` (its song list, song 3, ...), which begins at `at`.
    bool cutAt(const QString& what, qint64 at)
    {
        cut(QStringLiteral("ends before the end of %1, which begins at offset %2").arg(what, QString::number(at)));
        return false;
    }
    /// No `record` (a signature and its name) at `at`, where `what` should begin.
    bool badAt(const QString& record, const QString& what, qint64 at)
    {
        bad(QStringLiteral("holds no %1 at offset %2, where %3 should begin").arg(record, QString::number(at), what));
        return false;
    }

    /// The UTF-16LE path at `at`, up to its first 0 unit.
    QString utf16Path(qint64 at) const
    {
        QString path(kFixedPathUnits, Qt::Uninitialized);
        char16_t* out = path.data_ptr().data();
        qsizetype units = 0;
        while (units < kFixedPathUnits) {
            const char16_t unit = qFromLittleEndian<quint16>(m_data + at + 2 * units);
            if (unit == 0)
                break;
            out[units++] = unit;
        }
        path.truncate(units);
        return path;
    }

    void keep(ShuffleSong song)
    {
        song.followable = staysOnDevice(song.path);
        m_result.songs.push_back(std::move(song));
    }

    /// Whether `path` names a file under the iPod's root: relative once its one leading "/" is
    /// taken off, with no ".." component and some name left besides "." components.
    static bool staysOnDevice(QStringView path)
    {
        if (path.startsWith(u'/'))
            path = path.mid(1);
        if (path.startsWith(u'/'))
            return false;
        bool named = false;
        for (const QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
            if (part == u"..")
                return false;
            named = named || part != u".";
        }
        return named;
    }

    const char* m_data;
    qint64 m_size;
    const QString& m_path;
    ShuffleDatabase m_result;
    int m_normalPlaylists = 0;
    qint64 m_entriesLeft = m_size / 4;  // playlist entries the file has room for
};

}  // namespace

ShuffleDatabase parseITunesSD(const QByteArray& bytes, const QString& path)
{
    return ITunesSDParser(bytes, path).parse();
}

ShuffleDatabase readITunesSD(const QString& path)
{
    ShuffleDatabase failed;
    RegularFile file;
    if (const Error error = file.open(path)) {
        failed.error = unreadableDatabase(error.number, path, error.reason());
        return failed;
    }
    if (file.size() > kLargestShuffleDatabase) {
        failed.error = unreadableDatabase(
            ErrorNumber::TypeMismatch, path,
            QStringLiteral("holds %1 bytes, more than a shuffle's song list could").arg(file.size()));
        return failed;
    }
    QByteArray bytes;
    if (const Error error = file.readAt(0, file.size(), bytes)) {
        failed.error = unreadableDatabase(error.number, path, error.reason());
        return failed;
    }
    return parseITunesSD(bytes, path);
}

std::optional<QString> shuffleSongFile(const QString& root, const ShuffleSong& song)
{
    if (!song.followable)
        return std::nullopt;
    return locateOnDevice(root, song.path);
}

}  // namespace quillet
