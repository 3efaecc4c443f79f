// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/library_tree.h"

#include "library/caseless_key.h"

#include <algorithm>

namespace quillet {

qint16 KindCode(const QString& KindName)
{
    // Exact comparison, letter case included: the iPod writes these texts itself.
    static const QString audio[] = {
        QStringLiteral("MPEG audio file"),
        QStringLiteral("AAC audio file"),
        QStringLiteral("WAV audio file"),
        QStringLiteral("AIFF audio file"),
        QStringLiteral("Apple Lossless audio file"),
        QStringLiteral("Purchased AAC audio file"),
        QStringLiteral("Protected AAC audio file"),
    };
    static const QString video[] = {
        QStringLiteral("MPEG-4 video file"),
        QStringLiteral("QuickTime movie file"),
        QStringLiteral("Protected MPEG-4 video file"),
    };
    for (const QString& k : audio)
        if (KindName == k)
            return 1;
    for (const QString& k : video)
        if (KindName == k)
            return 2;
    return 0;
}

qint16 ResolveKind(const QString& KindName, std::optional<quint32> mediaType, const QString& path)
{
    if (const qint16 code = KindCode(KindName))
        return code;
    if (mediaType) {
        if (*mediaType & (0x2u | 0x20u | 0x40u))
            return 2;
        if (*mediaType & (0x1u | 0x4u | 0x8u))
            return 1;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(u'/', dot) >= 0)
        return 0;
    const QStringView ext = QStringView(path).mid(dot + 1);
    static constexpr QStringView audio[] = {u"mp3", u"m4a", u"m4b", u"m4p", u"aac", u"wav", u"aif", u"aiff"};
    static constexpr QStringView video[] = {u"m4v", u"mov"};
    for (QStringView e : audio)
        if (sameCaseless(ext, e))
            return 1;
    for (QStringView e : video)
        if (sameCaseless(ext, e))
            return 2;
    return 0;
}

qint64 tickedTrackCount(const ArtistList& artists)
{
    qint64 count = 0;
    for (const ArtistRecord& artist : artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                if (track.Checked)
                    ++count;
    return count;
}

namespace {

const OwnSpelling* ownSpellingOf(const Library& library, const TrackRecord& track)
{
    const std::vector<OwnSpelling>& spellings = library.OwnSpellings;
    const auto found =
        std::lower_bound(spellings.begin(), spellings.end(), track.DetailIndex,
                         [](const OwnSpelling& spelling, qint32 index) { return spelling.DetailIndex < index; });
    return found != spellings.end() && found->DetailIndex == track.DetailIndex ? &*found : nullptr;
}

}  // namespace

const QString& trackArtist(const Library& library, const TrackRecord& track, const QString& groupName)
{
    const OwnSpelling* own = ownSpellingOf(library, track);
    return own && !own->Artist.isEmpty() ? own->Artist.text() : groupName;
}

const QString& trackAlbum(const Library& library, const TrackRecord& track, const QString& groupName)
{
    const OwnSpelling* own = ownSpellingOf(library, track);
    return own && !own->Album.isEmpty() ? own->Album.text() : groupName;
}

bool CorrectFiletype(int Filetype, const QString& tabCaption)
{
    if (tabCaption == kTabAllFiles)
        return true;
    if (tabCaption == kTabAudio)
        return Filetype == 1;
    if (tabCaption == kTabVideo)
        return Filetype == 2;
    return false;
}

}  // namespace quillet
