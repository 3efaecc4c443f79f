// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/tag_writer.h"

#include "copy/checked_tag_stream.h"
#include "library/caseless_key.h"
#include "library/library_tree.h"

#include <aifffile.h>
#include <attachedpictureframe.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mp4coverart.h>
#include <mp4file.h>
#include <mp4item.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <tpropertymap.h>
#include <wavfile.h>

#include <algorithm>

namespace quillet {
namespace {

// MP4 has no star-rating atom of its own; players that keep ratings in MP4 files read these
// freeform atoms (rating on a 0-100 scale, as the iPod stores it).
constexpr const char* kMp4RatingAtom = "----:com.apple.iTunes:RATING";
constexpr const char* kMp4PlayCountAtom = "----:com.apple.iTunes:PLAYCOUNT";

TagLib::String taglibString(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString numberPair(qint32 number, const std::optional<qint32>& count)
{
    if (count && *count > 0)
        return QStringLiteral("%1/%2").arg(number).arg(*count);
    return QString::number(number);
}

/// The file's own properties with the library's values put over them, field by field.
TagLib::PropertyMap withLibraryValues(TagLib::PropertyMap properties, const TagValues& values)
{
    const auto set = [&properties](const char* key, QString value) {
        // TagLib splits a text at NUL into several values (ID3v2.4 keeps lists that way): a NUL
        // in a title would make it two titles.
        value.remove(QChar(u'\0'));
        if (!value.isEmpty())
            properties.replace(key, TagLib::StringList(taglibString(value)));
    };
    // "UNKNOWN" is the tree's stand-in for a name the library did not give: not a value.
    const auto name = [](const QString& text) { return text == kUnknown ? QString() : text; };
    set("TITLE", name(values.title));
    set("ARTIST", name(values.artist));
    set("ALBUM", name(values.album));
    const TrackDetails* d = values.details;
    if (values.trackNumber > 0)
        set("TRACKNUMBER", numberPair(values.trackNumber, d ? d->TrackCount : std::nullopt));
    if (!d)
        return properties;
    set("ALBUMARTIST", d->AlbumArtist);
    set("GENRE", d->Genre);
    set("COMPOSER", d->Composer);
    if (d->Year && *d->Year > 0)
        set("DATE", QString::number(*d->Year));
    if (d->DiscNumber && *d->DiscNumber > 0)
        set("DISCNUMBER", numberPair(*d->DiscNumber, d->DiscCount));
    if (d->Compilation)
        set("COMPILATION", *d->Compilation ? QStringLiteral("1") : QStringLiteral("0"));
    return properties;
}

TagLib::ByteVector bytesOf(const QByteArray& data)
{
    return TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size()));
}

/// `own` is what the file's tags say today (for a WAV file that may be only its INFO chunk).
/// Returns whether the cover was added.
bool applyToId3v2(TagLib::ID3v2::Tag& tag, const TagLib::PropertyMap& own, const TagValues& values)
{
    tag.setProperties(withLibraryValues(own, values));
    const TrackDetails* d = values.details;
    if (d && (d->Rating || d->PlayCount)) {
        // Our own POPM is the one without an e-mail; those of other players are left alone.
        TagLib::ID3v2::PopularimeterFrame* popm = nullptr;
        for (TagLib::ID3v2::Frame* frame : tag.frameList("POPM")) {
            auto* candidate = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame);
            if (candidate && candidate->email().isEmpty())
                popm = candidate;
        }
        if (!popm) {
            popm = new TagLib::ID3v2::PopularimeterFrame();
            tag.addFrame(popm);  // the tag owns its frames
        }
        if (d->Rating)
            popm->setRating(popmRatingOfStars(*d->Rating));
        if (d->PlayCount)
            popm->setCounter(*d->PlayCount);
    }
    if (!values.frontCoverJpeg.isEmpty() && tag.frameList("APIC").isEmpty()) {
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame();
        picture->setMimeType("image/jpeg");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(bytesOf(values.frontCoverJpeg));
        tag.addFrame(picture);
        return true;
    }
    return false;
}

/// Whether TagLib found real audio (or video) in the file, not just bytes it would tag anyway.
bool holdsMedia(const TagLib::File& file)
{
    const TagLib::AudioProperties* properties = file.audioProperties();
    return file.isValid() && properties && properties->sampleRate() > 0;
}

/// Returns whether the cover was added.
bool applyToMp4(TagLib::MP4::Tag& tag, const TagValues& values)
{
    tag.setProperties(withLibraryValues(tag.properties(), values));
    const TrackDetails* d = values.details;
    if (d && d->Rating)
        tag.setItem(kMp4RatingAtom, TagLib::StringList(TagLib::String::number(std::clamp(*d->Rating, 0, 5) * 20)));
    if (d && d->PlayCount)
        tag.setItem(kMp4PlayCountAtom, TagLib::StringList(taglibString(QString::number(*d->PlayCount))));
    if (!values.frontCoverJpeg.isEmpty() && !tag.contains("covr")) {
        TagLib::MP4::CoverArtList covers;
        covers.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::JPEG, bytesOf(values.frontCoverJpeg)));
        tag.setItem("covr", TagLib::MP4::Item(covers));
        return true;
    }
    return false;
}

enum class Format { Unknown, Mpeg, Mp4, Wav, Aiff };

Format formatOf(const QString& extension)
{
    const QString ext = caselessKey(extension);
    if (ext == u"mp3")
        return Format::Mpeg;
    if (ext == u"m4a" || ext == u"m4b" || ext == u"m4p" || ext == u"m4v" || ext == u"mp4")
        return Format::Mp4;
    if (ext == u"wav")
        return Format::Wav;
    if (ext == u"aif" || ext == u"aiff")
        return Format::Aiff;
    return Format::Unknown;
}

/// Whether an MPEG audio frame header begins `head`: the frame sync, and a version, layer,
/// bit rate and sample rate that are not the reserved or forbidden values.
bool beginsWithMpegFrame(const TagLib::ByteVector& head)
{
    if (head.size() < 3)
        return false;
    const auto byte = [&head](int i) { return static_cast<unsigned int>(static_cast<unsigned char>(head[i])); };
    const unsigned int version = (byte(1) >> 3) & 3u;
    const unsigned int layer = (byte(1) >> 1) & 3u;
    const unsigned int bitrate = byte(2) >> 4;
    const unsigned int sampleRate = (byte(2) >> 2) & 3u;
    return byte(0) == 0xFFu && (byte(1) & 0xE0u) == 0xE0u && version != 1u && layer != 0u && bitrate != 15u
           && sampleRate != 3u;
}

/// Whether the file begins as a file of `format` does. Where those marks are missing TagLib
/// looks for them through the whole file (an MPEG frame at every byte of 300 MB of noise takes
/// seconds) and may take a stray one for the start of the audio: a file that does not begin as
/// its extension says is no file of that format, and is left as it is.
bool beginsAsItsFormat(TagLib::IOStream& stream, Format format)
{
    stream.seek(0);
    const TagLib::ByteVector head = stream.readBlock(12);
    stream.seek(0);
    const auto has = [&head](const char* mark, unsigned int at) { return head.containsAt(mark, at); };
    switch (format) {
    case Format::Mpeg:
        return has("ID3", 0) || beginsWithMpegFrame(head);
    case Format::Mp4:
        return has("ftyp", 4);
    case Format::Wav:
        return has("RIFF", 0) && has("WAVE", 8);
    case Format::Aiff:
        return has("FORM", 0) && (has("AIFF", 8) || has("AIFC", 8));
    case Format::Unknown:
        break;
    }
    return false;
}

/// `coverAdded` is set when the cover went into the tags; it counts only once they are saved.
TagOutcome tagStream(TagLib::IOStream& stream, Format format, const TagValues& values, bool& coverAdded)
{
    switch (format) {
    case Format::Mpeg: {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), true);
        if (!holdsMedia(file) || file.firstFrameOffset() < 0)
            return TagOutcome::KeptOwnTags;
        const TagLib::PropertyMap own = file.properties();
        coverAdded = applyToId3v2(*file.ID3v2Tag(true), own, values);
        int tags = TagLib::MPEG::File::ID3v2;
        if (file.hasID3v1Tag()) {
            file.ID3v1Tag()->setProperties(withLibraryValues(file.ID3v1Tag()->properties(), values));
            tags |= TagLib::MPEG::File::ID3v1;
        }
        if (file.hasAPETag())
            tags |= TagLib::MPEG::File::APE;
        // No duplication: a tag type the file did not have is not added.
        return file.save(tags, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate)
                   ? TagOutcome::Tagged
                   : TagOutcome::SaveFailed;
    }
    case Format::Mp4: {
        TagLib::MP4::File file(&stream, true);
        if (!holdsMedia(file) || !file.tag())
            return TagOutcome::KeptOwnTags;
        coverAdded = applyToMp4(*file.tag(), values);
        return file.save() ? TagOutcome::Tagged : TagOutcome::SaveFailed;
    }
    case Format::Wav: {
        TagLib::RIFF::WAV::File file(&stream, true);
        if (!holdsMedia(file) || !file.ID3v2Tag())
            return TagOutcome::KeptOwnTags;
        // Players read the ID3v2 chunk first: it starts from whatever the file says today (its
        // INFO chunk when it has no ID3v2 yet), and an INFO chunk gets the same values.
        const TagLib::PropertyMap own = file.properties();
        coverAdded = applyToId3v2(*file.ID3v2Tag(), own, values);
        if (file.hasInfoTag())
            file.InfoTag()->setProperties(withLibraryValues(file.InfoTag()->properties(), values));
        return file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v4)
                   ? TagOutcome::Tagged
                   : TagOutcome::SaveFailed;
    }
    case Format::Aiff: {
        TagLib::RIFF::AIFF::File file(&stream, true);
        if (!holdsMedia(file) || !file.tag())
            return TagOutcome::KeptOwnTags;
        coverAdded = applyToId3v2(*file.tag(), file.tag()->properties(), values);
        return file.save(TagLib::ID3v2::v4) ? TagOutcome::Tagged : TagOutcome::SaveFailed;
    }
    case Format::Unknown:
        break;
    }
    return TagOutcome::KeptOwnTags;
}

}  // namespace

int popmRatingOfStars(int stars)
{
    static constexpr int scale[] = {0, 1, 64, 128, 196, 255};
    return scale[std::clamp(stars, 0, 5)];
}

TagOutcome writeTags(int fd, const QString& extension, const TagValues& values, bool* coverEmbedded,
                     const std::atomic<bool>* stop)
{
    if (coverEmbedded)
        *coverEmbedded = false;
    const Format format = formatOf(extension);
    if (format == Format::Unknown)
        return TagOutcome::KeptOwnTags;
    // Our own stream over the caller's descriptor: it leaves the descriptor open (perhaps an
    // unnamed file not linked yet) and its offset alone, and reads from the file's start.
    CheckedTagStream stream(fd, {}, stop);
    if (!stream.isOpen() || stream.readOnly() || !beginsAsItsFormat(stream, format))
        return TagOutcome::KeptOwnTags;
    bool coverAdded = false;
    TagOutcome outcome = tagStream(stream, format, values, coverAdded);
    // TagLib takes every write for done: one the stream saw fail (a full disk) means the copy may be
    // cut off or half-moved, whatever save() said.
    if (outcome == TagOutcome::Tagged && stream.failure() != 0)
        outcome = TagOutcome::SaveFailed;
    if (coverEmbedded)
        *coverEmbedded = outcome == TagOutcome::Tagged && coverAdded;
    return outcome;
}

}  // namespace quillet
