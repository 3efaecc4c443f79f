// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/file_song_reader.h"

#include "library/file_song.h"
#include "library/library_tree.h"
#include "library/mp4_video_track.h"
#include "library/read_only_tag_stream.h"
#include "library/regular_file.h"

#include <QFile>

#include <aifffile.h>
#include <id3v2framefactory.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <tpropertymap.h>
#include <unknownframe.h>
#include <wavfile.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>

namespace quillet {

namespace {

enum class Container { Mpeg, Mp4, Wav, Aiff };

struct FileType {
    Container container = Container::Mpeg;
    bool mayHoldVideo = false;  // .mp4, .m4v, .mov: video only when a video track is inside
};

std::optional<FileType> typeOf(const QString& relativePath)
{
    const qsizetype dot = relativePath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QString extension = relativePath.mid(dot + 1).toLower();
    if (extension == u"mp3" || extension == u"aac")  // ADTS AAC carries ID3v2 tags the way MP3 does
        return FileType{Container::Mpeg, false};
    if (extension == u"m4a" || extension == u"m4b" || extension == u"m4p")
        return FileType{Container::Mp4, false};
    if (extension == u"m4v" || extension == u"mp4" || extension == u"mov")
        return FileType{Container::Mp4, true};
    if (extension == u"wav")
        return FileType{Container::Wav, false};
    if (extension == u"aif" || extension == u"aiff")
        return FileType{Container::Aiff, false};
    return std::nullopt;
}

/// The file's name without its folders and its extension.
QString baseName(const QString& relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    QString name = relativePath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString toQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString());
}

/// The values of `key`, joined when there are several (ID3v2.4 and MP4 keep lists).
QString textOf(const TagLib::PropertyMap& tags, const char* key)
{
    const auto found = tags.find(key);
    if (found == tags.end() || found->second.isEmpty())
        return {};
    return toQString(found->second.toString("; ")).trimmed();
}

/// The leading digits of `text` as a positive number ("2004-05-01" gives 2004, "03" 3).
std::optional<qint32> leadingNumber(const QString& text)
{
    qint64 value = 0;
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
        ++digits;
    }
    if (digits == 0 || value <= 0)
        return std::nullopt;
    return static_cast<qint32>(value);
}

/// "3/12" as 3 and 12; "3" as 3 and none.
void numberAndCount(const QString& text, OptionalNumber<qint32>& number, OptionalNumber<qint32>& count)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    number = leadingNumber(text.left(slash).trimmed());
    count = slash >= 0 ? OptionalNumber<qint32>(leadingNumber(text.mid(slash + 1).trimmed())) : std::nullopt;
}

void readNames(const TagLib::PropertyMap& tags, FileSong& song)
{
    song.Title = textOf(tags, "TITLE");
    song.Artist = textOf(tags, "ARTIST");
    song.Album = textOf(tags, "ALBUM");
    TrackDetails& d = song.Details;
    d.AlbumArtist = textOf(tags, "ALBUMARTIST");
    d.Genre = textOf(tags, "GENRE");
    d.Composer = textOf(tags, "COMPOSER");
    d.Year = leadingNumber(textOf(tags, "DATE"));
    OptionalNumber<qint32> track;
    numberAndCount(textOf(tags, "TRACKNUMBER"), track, d.TrackCount);
    song.TrackNumber = track.value_or(0);
    numberAndCount(textOf(tags, "DISCNUMBER"), d.DiscNumber, d.DiscCount);
    // iTunes's own TCMP frame is COMPILATION to TagLib; ffmpeg and others write a TXXX frame
    // that TagLib names after its description, TCMP.
    QString compilation = textOf(tags, "COMPILATION");
    if (compilation.isEmpty())
        compilation = textOf(tags, "TCMP");
    if (!compilation.isEmpty())
        d.Compilation = compilation != u"0";
}

/// The rating and play count an ID3v2 tag keeps: the first popularimeter that rates, and the
/// play counter (PCNT), else the popularimeter's own count.
void readId3v2Counts(TagLib::ID3v2::Tag* tag, TrackDetails& d)
{
    if (!tag)
        return;
    const TagLib::ID3v2::FrameListMap& frames = tag->frameListMap();
    std::optional<quint32> popularimeterCount;
    const auto popm = frames.find("POPM");
    if (popm != frames.end()) {
        for (TagLib::ID3v2::Frame* frame : popm->second) {
            const auto* p = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame);
            if (!p)
                continue;
            const int stars = starsFromPopularimeter(p->rating());
            if (stars >= 0 && !d.Rating)
                d.Rating = stars;
            if (p->counter() > 0 && !popularimeterCount)
                popularimeterCount = p->counter();
        }
    }
    const auto pcnt = frames.find("PCNT");
    if (pcnt != frames.end() && !pcnt->second.isEmpty()) {
        // TagLib knows no class for the play counter: its data is the count, at least four
        // bytes, big-endian. A count larger than the detail holds is kept as its largest.
        const auto* counter = dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(pcnt->second.front());
        if (counter && counter->data().size() >= 4) {
            constexpr quint64 largest = std::numeric_limits<quint32>::max();
            quint64 value = 0;
            for (const char byte : counter->data()) {
                value = value << 8 | static_cast<unsigned char>(byte);
                if (value > largest) {
                    value = largest;
                    break;
                }
            }
            d.PlayCount = static_cast<quint32>(value);
        }
    }
    if (!d.PlayCount && popularimeterCount)
        d.PlayCount = popularimeterCount;
}

std::optional<qint64> mp4Number(const TagLib::MP4::Tag* tag, const char* key)
{
    if (!tag || !tag->contains(key))
        return std::nullopt;
    const TagLib::MP4::Item item = tag->item(key);
    const TagLib::StringList texts = item.toStringList();
    if (!texts.isEmpty()) {
        bool ok = false;
        const qint64 value = toQString(texts.front()).trimmed().toLongLong(&ok);
        return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
    }
    return item.toInt() >= 0 ? std::optional<qint64>(item.toInt()) : std::nullopt;
}

/// Whether the freeform item `key` ("----:mean:name") is a play count, by its name as the
/// players that keep one in the file spell it.
bool isPlayCountItem(const TagLib::String& key)
{
    if (!key.startsWith("----:"))
        return false;
    const QString name = toQString(key).section(QLatin1Char(':'), -1);
    return name.compare(u"PLAY_COUNTER", Qt::CaseInsensitive) == 0
           || name.compare(u"PLAY_COUNT", Qt::CaseInsensitive) == 0
           || name.compare(u"PLAYCOUNT", Qt::CaseInsensitive) == 0;
}

/// The rating and play count of an MP4 tag, where present: the "rate" atom (0 to 100, as the
/// players that keep one there write it) and a freeform play-count item.
void readMp4Counts(const TagLib::MP4::Tag* tag, TrackDetails& d)
{
    if (!tag)
        return;
    if (const auto rate = mp4Number(tag, "rate"); rate && *rate <= 100)
        d.Rating = static_cast<qint32>((*rate + 10) / 20);
    for (const auto& [key, item] : tag->itemMap()) {
        if (!isPlayCountItem(key))
            continue;
        if (const auto plays = mp4Number(tag, key.toCString(true))) {
            d.PlayCount = static_cast<quint32>(std::min<qint64>(*plays, std::numeric_limits<quint32>::max()));
            break;
        }
    }
}

void readDuration(const TagLib::AudioProperties* properties, TrackDetails& d)
{
    if (properties && properties->lengthInMilliseconds() > 0)
        d.DurationMs = static_cast<qint64>(properties->lengthInMilliseconds());
}

/// Reads the tags of the file behind `stream` by its container.
void readTags(Container container, ReadOnlyTagStream& stream, FileSong& song)
{
    switch (container) {
    case Container::Mpeg: {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance());
        readNames(file.properties(), song);
        readId3v2Counts(file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr, song.Details);
        readDuration(file.audioProperties(), song.Details);
        break;
    }
    case Container::Mp4: {
        TagLib::MP4::File file(&stream);
        if (!file.isValid())
            break;
        readNames(file.properties(), song);
        readMp4Counts(file.tag(), song.Details);
        readDuration(file.audioProperties(), song.Details);
        break;
    }
    case Container::Wav: {
        TagLib::RIFF::WAV::File file(&stream);
        if (!file.isValid())
            break;
        readNames(file.properties(), song);
        readId3v2Counts(file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr, song.Details);
        readDuration(file.audioProperties(), song.Details);
        break;
    }
    case Container::Aiff: {
        TagLib::RIFF::AIFF::File file(&stream);
        if (!file.isValid())
            break;
        readNames(file.properties(), song);
        readId3v2Counts(file.hasID3v2Tag() ? file.tag() : nullptr, song.Details);
        readDuration(file.audioProperties(), song.Details);
        break;
    }
    }
}

}  // namespace

int starsFromPopularimeter(int rating)
{
    if (rating <= 0)
        return -1;
    if (rating < 32)
        return 1;
    if (rating < 96)
        return 2;
    if (rating < 160)
        return 3;
    if (rating < 224)
        return 4;
    return 5;
}

Error readFileSong(const RegularFile& file, const QString& relativePath, FileSong& song, const std::atomic<bool>* stop)
{
    song = FileSong();
    song.Path = relativePath;
    song.FileSize = file.size();
    song.ModifiedNs = static_cast<qint64>(file.info().st_mtim.tv_sec) * 1000000000 + file.info().st_mtim.tv_nsec;
    const std::optional<FileType> type = typeOf(relativePath);
    if (type) {
        ReadOnlyTagStream stream(file.fd(), QFile::encodeName(relativePath), stop);
        readTags(type->container, stream, song);
        if (stream.failure() != 0 && stream.failure() != EROFS)
            return errorFromErrno(stream.failure());
        song.Kind = type->mayHoldVideo && mp4HasVideoTrack(file.fd()) ? 2 : 1;
    }
    if (song.Artist.isEmpty())
        song.Artist = kUnknown;
    if (song.Album.isEmpty())
        song.Album = kUnknown;
    if (song.Title.isEmpty())
        song.Title = baseName(relativePath);
    if (song.Title.isEmpty())
        song.Title = kUnknown;
    return {};
}

}  // namespace quillet
