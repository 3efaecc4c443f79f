#include "itunesdb_writer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace quillet::test {

namespace {

constexpr quint32 kMhbdHeader = 0x68;
constexpr quint32 kMhsdHeader = 0x60;
constexpr quint32 kMhltHeader = 0x5C;
constexpr quint32 kMhlpHeader = 0x5C;
constexpr quint32 kMhodHeader = 0x18;  // the common part; string objects add 16 bytes
constexpr quint32 kMhodStringOffset = 40;
constexpr quint32 kMinimumMhitHeader = 48;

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

QByteArray mhit(quint32 fileSize, quint32 trackNumber, quint32 objectCount, quint32 headerSize,
                quint32 totalLength, quint32 id)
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

}  // namespace chunk

QByteArray trackBytes(const ITunesTrack& track, quint32 mhitHeaderSize)
{
    std::vector<ITunesObject> objects = track.objects;
    if (objects.empty()) {
        const std::pair<quint32, const QString*> fields[] = {
            {ObjectType::Title, &track.title}, {ObjectType::Location, &track.location},
            {ObjectType::Album, &track.album}, {ObjectType::Artist, &track.artist},
            {ObjectType::Genre, &track.genre}, {ObjectType::Kind, &track.kind},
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
    return chunk::mhit(fileSize, track.trackNumber, length32(static_cast<qsizetype>(objects.size())),
                       headerSize, headerSize + length32(body.size())) + body;
}

QByteArray iTunesDBBytes(const std::vector<ITunesTrack>& tracks, const ITunesDBOptions& options)
{
    QByteArray list;
    if (options.trackList)
        list = chunk::mhlt(options.announcedCount.value_or(length32(static_cast<qsizetype>(tracks.size()))));
    for (const ITunesTrack& track : tracks)
        list += trackBytes(track, options.mhitHeaderSize);
    list.prepend(options.beforeTrackList);

    QByteArray body = chunk::mhsd(1, kMhsdHeader + length32(list.size())) + list;
    if (options.playlistSection)
        body += chunk::mhsd(2, kMhsdHeader + kMhlpHeader) + chunk::mhlp(0);

    QByteArray file = chunk::mhbd(kMhbdHeader + length32(body.size()), options.playlistSection ? 2 : 1) + body;
    if (options.truncateAt)
        file.truncate(*options.truncateAt);
    return file;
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
