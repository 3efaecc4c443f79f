// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "itunesdb_writer.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

#include <zlib.h>

namespace quillet::test {

namespace {

constexpr quint32 kMhbdHeader = 0x68;
constexpr quint32 kMhsdHeader = 0x60;
constexpr quint32 kMhltHeader = 0x5C;
constexpr quint32 kMhlpHeader = 0x5C;
constexpr quint32 kMhodHeader = 0x18;  // the common part; string objects add 16 bytes
constexpr quint32 kMhodStringOffset = 40;
constexpr quint32 kMinimumMhitHeader = 48;
constexpr quint32 kMhypHeader = 0x6C;
constexpr quint32 kMhipHeader = 0x4C;

void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

QByteArray header(const char* signature, quint32 size)
{
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    std::copy(signature, signature + 4, bytes.begin());
    put32(bytes, 4, size);
    return bytes;
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFFu));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

quint32 length32(qsizetype size)
{
    return static_cast<quint32>(size);
}

}  // namespace

namespace chunk {

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    put32(bytes, 0, value);
    return bytes;
}

QByteArray mhbd(quint32 totalLength, quint32 childCount)
{
    QByteArray bytes = header("mhbd", kMhbdHeader);
    put32(bytes, 8, totalLength);
    put32(bytes, 12, 1);     // always 1
    put32(bytes, 16, 0x19);  // database version
    put32(bytes, 20, childCount);
    return bytes;
}

QByteArray mhsd(quint32 type, quint32 totalLength)
{
    QByteArray bytes = header("mhsd", kMhsdHeader);
    put32(bytes, 8, totalLength);
    put32(bytes, 12, type);
    return bytes;
}

QByteArray mhlt(quint32 count)
{
    QByteArray bytes = header("mhlt", kMhltHeader);
    put32(bytes, 8, count);
    return bytes;
}

QByteArray mhlp(quint32 count)
{
    QByteArray bytes = header("mhlp", kMhlpHeader);
    put32(bytes, 8, count);
    return bytes;
}

QByteArray mhit(quint32 fileSize, quint32 trackNumber, quint32 objectCount, quint32 headerSize, quint32 totalLength,
                quint32 id)
{
    const quint32 size = qMax(headerSize, kMinimumMhitHeader);
    QByteArray bytes = header("mhit", size);
    put32(bytes, 8, totalLength == 0 ? size : totalLength);
    put32(bytes, 12, objectCount);
    put32(bytes, 16, id);
    put32(bytes, 20, 1);  // visible
    put32(bytes, 36, fileSize);
    put32(bytes, 44, trackNumber);
    return bytes;
}

QByteArray mhodWithLength(quint32 type, quint32 totalLength, const QString& text)
{
    const QByteArray string = utf16le(text);
    QByteArray bytes = header("mhod", kMhodStringOffset);
    put32(bytes, 4, kMhodHeader);
    put32(bytes, 8, totalLength);
    put32(bytes, 12, type);
    put32(bytes, 24, 1);  // position
    put32(bytes, 28, length32(string.size()));
    put32(bytes, 32, 1);  // UTF-16
    bytes += string;
    return bytes;
}

QByteArray mhod(quint32 type, const QString& text)
{
    return mhodWithLength(type, kMhodStringOffset + length32(text.size() * 2), text);
}

namespace {

/// A non-string object of `type` whose body is `body`.
QByteArray mhodRaw(quint32 type, const QByteArray& body)
{
    QByteArray bytes = header("mhod", kMhodHeader);
    put32(bytes, 8, kMhodHeader + length32(body.size()));
    put32(bytes, 12, type);
    return bytes + body;
}

QByteArray mhip(quint32 trackId, quint32 position, quint32 groupFlag, quint32 groupId, quint32 groupRef)
{
    QByteArray item = header("mhip", kMhipHeader);
    QByteArray where(20, '\0');
    put32(where, 0, position);
    const QByteArray child = mhodRaw(100, where);
    put32(item, 8, kMhipHeader + length32(child.size()));
    put32(item, 12, 1);
    put32(item, 16, groupFlag);
    put32(item, 20, groupId);
    put32(item, 24, trackId);
    put32(item, 32, groupRef);
    return item + child;
}

}  // namespace

QByteArray mhyp(const ITunesPlaylist& playlist)
{
    QByteArray objects = mhod(ObjectType::Title, playlist.name);
    quint32 objectCount = 1;
    if (playlist.smart) {
        objects += mhodRaw(50, QByteArray(72, '\1'));                        // settings
        objects += mhodRaw(51, QByteArray("SLst") + QByteArray(132, '\0'));  // rules
        objectCount += 2;
    }
    QByteArray items;
    quint32 itemCount = 0;
    if (playlist.grouped) {
        items += mhip(0, 0, 0x100, 1, 0);
        ++itemCount;
    }
    for (size_t i = 0; i < playlist.items.size(); ++i) {
        items +=
            mhip(playlist.items[i], static_cast<quint32>(i), 0, static_cast<quint32>(i + 2), playlist.grouped ? 1 : 0);
        ++itemCount;
    }
    QByteArray bytes = header("mhyp", kMhypHeader);
    put32(bytes, 8, kMhypHeader + length32(objects.size() + items.size()));
    put32(bytes, 12, objectCount);
    put32(bytes, 16, itemCount);
    bytes[20] = playlist.master ? '\1' : '\0';
    bytes[42] = playlist.podcast ? '\1' : '\0';
    bytes[43] = playlist.folder ? '\1' : '\0';
    return bytes + objects + items;
}

QByteArray playlistSet(quint32 type, const std::vector<ITunesPlaylist>& playlists)
{
    QByteArray list = mhlp(length32(static_cast<qsizetype>(playlists.size())));
    for (const ITunesPlaylist& playlist : playlists)
        list += mhyp(playlist);
    return mhsd(type, kMhsdHeader + length32(list.size())) + list;
}

}  // namespace chunk

QByteArray trackBytes(const ITunesTrack& track, quint32 mhitHeaderSize)
{
    std::vector<ITunesObject> objects = track.objects;
    if (objects.empty()) {
        const std::pair<quint32, const QString*> fields[] = {
            {ObjectType::Title, &track.title},       {ObjectType::Location, &track.location},
            {ObjectType::Album, &track.album},       {ObjectType::Artist, &track.artist},
            {ObjectType::Genre, &track.genre},       {ObjectType::Kind, &track.kind},
            {ObjectType::Composer, &track.composer}, {ObjectType::AlbumArtist, &track.albumArtist},
        };
        for (const auto& [type, text] : fields)
            if (!text->isEmpty())
                objects.push_back({type, *text});
    }
    QByteArray body;
    for (const ITunesObject& object : objects)
        body += chunk::mhod(object.type, object.text);
    body += track.trailing;

    quint32 fileSize = track.fileSize;
    if (fileSize == 0 && track.media)
        fileSize = length32(track.media->size());
    const quint32 headerSize = qMax(mhitHeaderSize, kMinimumMhitHeader);
    QByteArray header = chunk::mhit(fileSize, track.trackNumber, length32(static_cast<qsizetype>(objects.size())),
                                    headerSize, headerSize + length32(body.size()), track.id);
    const auto putIfRoom = [&](quint32 offset, quint32 value) {
        if (offset + 4 <= headerSize)
            put32(header, offset, value);
    };
    if (headerSize >= 32) {
        header[30] = static_cast<char>(track.compilation);
        header[31] = static_cast<char>(track.rating);
    }
    putIfRoom(40, track.durationMs);
    putIfRoom(48, track.trackCount);
    putIfRoom(52, track.year);
    putIfRoom(80, track.playCount);
    putIfRoom(88, track.lastPlayed);
    putIfRoom(92, track.discNumber);
    putIfRoom(96, track.discCount);
    putIfRoom(104, track.dateAdded);
    putIfRoom(156, track.skipCount);
    putIfRoom(208, track.mediaType);
    putIfRoom(352, track.artworkId);
    return header + body;
}

QByteArray iTunesDBBytes(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options)
{
    QByteArray list;
    if (options.trackList)
        list = chunk::mhlt(options.announcedCount.value_or(length32(static_cast<qsizetype>(tracks.size()))));
    for (size_t i = 0; i < tracks.size(); ++i) {
        ITunesTrack track = tracks[i];
        if (track.id == 0)
            track.id = static_cast<quint32>(i + 1);
        list += trackBytes(track, options.mhitHeaderSize);
    }
    list.prepend(options.beforeTrackList);

    QByteArray body = chunk::mhsd(1, kMhsdHeader + length32(list.size())) + list;
    quint32 children = 1;
    if (options.playlistSection) {
        for (const ITunesPlaylistSet& set : options.playlistSets) {
            body += chunk::playlistSet(set.type, set.playlists);
            ++children;
        }
        body += options.afterPlaylists;
    }

    QByteArray file;
    if (options.compressed) {
        const QByteArray packed = zlibCompressed(body);
        file = chunk::mhbd(kMhbdHeader + length32(packed.size()), children) + packed;
        put32(file, 12, 2);
    } else {
        file = chunk::mhbd(kMhbdHeader + length32(body.size()), children) + body;
    }
    if (options.truncateAt)
        file.truncate(*options.truncateAt);
    return file;
}

QByteArray zlibCompressed(const QByteArray& body)
{
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int status =
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.constData()),
                  static_cast<uLong>(body.size()), Z_BEST_SPEED);
    if (status != Z_OK) {
        qWarning() << "zlib could not compress" << body.size() << "bytes:" << status;
        return {};
    }
    packed.truncate(static_cast<qsizetype>(size));
    return packed;
}

quint32 macTime(const QDate& date, const QTime& time)
{
    // The wall-clock reading written as if it were UTC, counted from 1904.
    const QDateTime wall(date, time, Qt::UTC);
    return static_cast<quint32>(wall.toSecsSinceEpoch() + Q_INT64_C(2082844800));
}

QByteArray playCountsBytes(const std::vector<PlayCountsRecord>& entries, quint32 entryLength)
{
    QByteArray bytes = header("mhdp", 0x60);
    put32(bytes, 8, entryLength);
    put32(bytes, 12, length32(static_cast<qsizetype>(entries.size())));
    for (const PlayCountsRecord& e : entries) {
        QByteArray entry(static_cast<qsizetype>(qMax<quint32>(entryLength, 28)), '\0');
        put32(entry, 0, e.plays);
        put32(entry, 4, e.lastPlayed);
        put32(entry, 8, e.bookmark);
        put32(entry, 12, e.rating);
        put32(entry, 20, e.skips);
        put32(entry, 24, e.lastSkipped);
        entry.truncate(static_cast<qsizetype>(entryLength));
        bytes += entry;
    }
    return bytes;
}

QString musicLocation(int folder, const QString& fileName)
{
    return QStringLiteral(":iPod_Control:Music:F%1:%2").arg(folder, 2, 10, QLatin1Char('0')).arg(fileName);
}

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "cannot create the folder of" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

}  // namespace

bool writeITunesDBFile(const QString& root, const QByteArray& bytes)
{
    return writeFile(root + QStringLiteral("/iPod_Control/iTunes/iTunesDB"), bytes);
}

bool writeITunesCDBFile(const QString& root, const QByteArray& bytes)
{
    return writeFile(root + QStringLiteral("/iPod_Control/iTunes/iTunesCDB"), bytes);
}

bool writePlayCountsFile(const QString& root, const QByteArray& bytes)
{
    return writeFile(root + QStringLiteral("/iPod_Control/iTunes/Play Counts"), bytes);
}

bool writeIPodFolder(const QString& root, const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options)
{
    if (!QDir().mkpath(root + QStringLiteral("/iPod_Control/Music")))
        return false;
    for (const ITunesTrack& track : tracks) {
        if (!track.media)
            continue;
        const QStringList parts = track.location.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
            qWarning() << "refusing media location" << track.location;
            return false;
        }
        if (!writeFile(root + QLatin1Char('/') + parts.join(QLatin1Char('/')), *track.media))
            return false;
    }
    return writeITunesDBFile(root, iTunesDBBytes(tracks, options));
}

bool writeOneSongIPod(const QString& root)
{
    ITunesTrack track;
    track.artist = QStringLiteral("Artist");
    track.album = QStringLiteral("Album");
    track.title = QStringLiteral("Song");
    track.location = musicLocation(0, QStringLiteral("SONG.mp3"));
    return writeIPodFolder(root, {track});
}

}  // namespace quillet::test
