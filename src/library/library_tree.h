// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/huge_page_allocator.h"
#include "library/shared_text.h"
#include "library/track_path.h"

#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace quillet {

/// One media file of an album. Owned by its AlbumRecord. The fields are ordered so that
/// nothing is padded: a full iPod holds 40 000 of these, and every filtered view copies them.
struct TrackRecord {
    TrackPath Path;       // the file on the iPod, root + "/" + its place under the root
    QString Title;        // "UNKNOWN" when the library has no title
    qint64 FileSize = 0;  // bytes; 64-bit so that 2-4 GiB videos are sized right
    qint32 TrackNumber = 0;
    qint32 DetailIndex = -1;  // this track's entry in Library::Details (its place in load order)
    qint16 Kind = 0;          // 1 audio, 2 video, 0 anything else
    bool Checked = false;
};

/// An optional number as wide as the number alone: the type's lowest value, which no reader
/// gives for any detail (counts, years and discs are positive, dates lie within a few centuries
/// of 1970), stands for "none". Reads and compares like std::optional<T>; a std::optional<T>
/// converts to it and back. Half the size of std::optional<T>, which pads its flag to T's width.
template <typename T> class OptionalNumber {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    static constexpr T kNone = std::numeric_limits<T>::min();

  public:
    constexpr OptionalNumber() = default;
    constexpr OptionalNumber(std::nullopt_t) {}
    constexpr OptionalNumber(T value) : m_value(value) { Q_ASSERT(value != kNone); }
    constexpr OptionalNumber(const std::optional<T>& value) : m_value(value ? *value : kNone)
    {
        Q_ASSERT(!value || *value != kNone);
    }

    constexpr bool has_value() const { return m_value != kNone; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr T operator*() const { return m_value; }
    constexpr T value_or(T otherwise) const { return has_value() ? m_value : otherwise; }
    constexpr std::optional<T> toOptional() const { return has_value() ? std::optional<T>(m_value) : std::nullopt; }
    constexpr operator std::optional<T>() const { return toOptional(); }

    friend constexpr bool operator==(OptionalNumber a, OptionalNumber b) { return a.m_value == b.m_value; }
    friend constexpr bool operator==(OptionalNumber a, std::nullopt_t) { return !a.has_value(); }
    template <typename U> friend constexpr bool operator==(OptionalNumber a, const std::optional<U>& b)
    {
        return a.has_value() == b.has_value() && (!b || a.m_value == *b);
    }
    template <typename U, typename = std::enable_if_t<std::is_arithmetic_v<U>>>
    friend constexpr bool operator==(OptionalNumber a, U b)
    {
        return a.has_value() && a.m_value == b;
    }

  private:
    T m_value = kNone;
};

/// One album of one artist. Owned by its ArtistRecord.
struct AlbumRecord {
    QString Name;  // "UNKNOWN" when the library has none
    std::vector<TrackRecord> Tracks;
    bool Checked = false;
    qint32 SourceIndex = 0;  // in a filtered copy: this album's place in its artist of the loaded library
};

/// One artist with its albums, in the order the reader met them.
struct ArtistRecord {
    QString Name;  // "UNKNOWN" when the library has none
    std::vector<AlbumRecord> Albums;
    bool Checked = false;
    qint32 SourceIndex = 0;  // in a filtered copy: this artist's place in the loaded library
};

using ArtistList = std::vector<ArtistRecord>;

/// What the database knows of a track beyond what the lists show. Kept beside the tree, in load
/// order, so that the tree and its filtered copies stay small; a TrackRecord finds its entry
/// through DetailIndex. An empty string or an empty optional means the database gave nothing.
/// The texts are SharedTexts and the numbers OptionalNumbers (ordered widest first), so that a
/// full iPod's details take half the memory QStrings and std::optional's padding would; only the
/// 32-bit fields whose every value means something keep a std::optional.
struct TrackDetails {
    SharedText Genre;
    SharedText Composer;
    SharedText AlbumArtist;
    OptionalNumber<qint64> LastPlayed;  // seconds since 1970-01-01 UTC
    OptionalNumber<qint64> DateAdded;   // seconds since 1970-01-01 UTC
    OptionalNumber<qint64> DurationMs;
    OptionalNumber<qint32> Year;
    OptionalNumber<qint32> DiscNumber;
    OptionalNumber<qint32> DiscCount;
    OptionalNumber<qint32> TrackCount;  // tracks on the album
    OptionalNumber<qint32> Rating;      // stars, 0 to 5
    // The device's unsigned 32-bit counts: 0 and 2^32 - 1 are counts like any other.
    std::optional<quint32> PlayCount;
    std::optional<quint32> SkipCount;
    std::optional<quint32> MediaType;  // the database's media-kind bits (1 music, 2 movie, ...)
    std::optional<quint32> ArtworkId;  // the artwork database's image record (mhii) id
    std::optional<bool> Compilation;
};

/// The details of a load, in load order: filled right after being reserved, in huge pages.
using TrackDetailsList = std::vector<TrackDetails, HugePageAllocator<TrackDetails>>;

/// A track whose database spells its artist or album otherwise than the merged artist and
/// album it is listed under ("ABBA" under "Abba", "gold" under "Gold"): its own spellings. Only
/// such tracks have one, so that the other tracks, nearly all of them, cost nothing.
struct OwnSpelling {
    qint32 DetailIndex = -1;  // the track's TrackRecord::DetailIndex
    SharedText Artist;        // empty: spelled as its artist's Name
    SharedText Album;         // empty: spelled as its album's Name
};

/// One user playlist of the iPod, in the database's order. Its tracks are DetailIndex values:
/// references into the loaded library that survive filtered copies of the tree. The same track
/// may appear more than once.
struct PlaylistRecord {
    QString Name;
    bool Podcast = false;
    bool Smart = false;
    std::vector<qint32> Tracks;
};

/// The library as loaded and the state that goes with a load. One instance is owned by
/// the program (window or command line) and handed by reference to whoever reads it. Only a
/// load replaces its tree; a view that shows part of it is a copy of its own (the browser's).
struct Library {
    ArtistList Artists;                     // the whole library as loaded, with the user's ticks
    qint32 TrackCount = 0;                  // tracks added by the last load; 0 means "no music"
    bool Loading = false;                   // a reader is running
    qint64 TotalSize = 0;                   // sum of FileSize over the last load, in bytes
    TrackDetailsList Details;               // by TrackRecord::DetailIndex; may be empty
    std::vector<PlaylistRecord> Playlists;  // user playlists (not the master), database order
    std::vector<OwnSpelling> OwnSpellings;  // by DetailIndex, ascending; read through trackArtist
};

/// Number of ticked tracks of `artists` (whatever their albums' and artists' ticks).
qint64 tickedTrackCount(const ArtistList& artists);

/// The artist of `track` as its own database entry spells it: its own spelling where it has one
/// in `library`, else `groupName`, the Name of the merged artist it is listed under ("UNKNOWN"
/// for none).
const QString& trackArtist(const Library& library, const TrackRecord& track, const QString& groupName);
/// The album of `track` as its own database entry spells it, as trackArtist.
const QString& trackAlbum(const Library& library, const TrackRecord& track, const QString& groupName);

/// Kind code of a library kind text: 1 audio, 2 video, 0 anything else. Exact comparison.
qint16 KindCode(const QString& KindName);

/// Kind code of a track whose kind text may be in any language: KindCode first; when that gives
/// 0, the media-type bits (video: 2, 0x20 or 0x40; else audio: 1, 4 or 8); when those say
/// nothing either, the file's extension (.mp4 counts only when the media type says video, so it
/// is left at 0 here).
qint16 ResolveKind(const QString& KindName, std::optional<quint32> mediaType, const QString& path);

/// Whether a track of kind code `Filetype` belongs in the view whose tab caption is `tabCaption`
/// ("All Files", "Audio", "Video"; any other caption accepts nothing).
bool CorrectFiletype(int Filetype, const QString& tabCaption);

/// Tab captions of the type filter.
inline const QString kTabAllFiles = QStringLiteral(QT_TRANSLATE_NOOP("FilterTabs", "All Files"));
inline const QString kTabAudio = QStringLiteral(QT_TRANSLATE_NOOP("FilterTabs", "Audio"));
inline const QString kTabVideo = QStringLiteral(QT_TRANSLATE_NOOP("FilterTabs", "Video"));

/// The name given to an empty artist, album or title.
inline const QString kUnknown = QStringLiteral("UNKNOWN");

}  // namespace quillet
