// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_walk.h"

#include "library/device_time.h"
#include "library/group_index.h"
#include "library/heap_room.h"
#include "library/itunesdb_file.h"
#include "library/itunesdb_playlists.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/play_counts.h"
#include "library/reader_host.h"
#include "library/shared_text.h"
#include "library/spelling_table.h"
#include "library/string_arena.h"
#include "library/track_path.h"
#include "library/utf16le_text.h"

#include <QHash>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

namespace {

/// A name as stored in the tree: the raw UTF-16LE text, or "UNKNOWN" when empty.
QString nameFrom(std::string_view raw)
{
    if (raw.empty())
        return kUnknown;
    return fromUtf16le(raw.data(), static_cast<qsizetype>(raw.size() / 2));
}

/// Where a track went: its artist and album, and the spellings that led there.
struct Placement {
    qint64 artistSpelling;
    qsizetype artist;
    qint64 albumSpelling;
    qsizetype album;
};

/// Look-up tables for one artist of the tree being built.
struct ArtistIndex {
    struct Album {
        qint64 namedBy = -1;  // the spelling the album's Name was made from
        qint32 tracks = 0;    // tracks placed in it so far
    };
    qint64 nameSpelling = -1;       // the spelling the artist's Name was made from
    std::vector<Album> albumState;  // per album
};

/// One raw UTF-16LE text of the pending track: the bytes where they lie in the file's window,
/// or, once the window is about to move on, a copy of them (whose buffer keeps its capacity from
/// track to track). Nearly every track is stored before the window moves, and its texts are then
/// never copied before they are built into the strings the tree keeps.
class RawText {
  public:
    void assign(const char* bytes, size_t size)
    {
        m_view = {bytes, size};
        m_borrowed = true;
    }
    /// Copies the bytes out of the file's window, which is about to move.
    void keep()
    {
        if (!m_borrowed)
            return;
        m_own.assign(m_view.data(), m_view.size());
        m_view = m_own;
        m_borrowed = false;
    }
    void clear()
    {
        m_view = kNothing;
        m_borrowed = false;
    }
    const char* data() const { return m_view.data(); }
    size_t size() const { return m_view.size(); }
    bool empty() const { return m_view.empty(); }
    operator std::string_view() const { return m_view; }

  private:
    // Empty, but not null: the bytes are handed to memcmp and memcpy, which take no null.
    static constexpr std::string_view kNothing{""};

    std::string_view m_view = kNothing;
    std::string m_own;
    bool m_borrowed = false;
};

/// The values collected for one track before it is stored. The texts are kept raw; the strings
/// the tree keeps are built once, when the track is stored.
struct PendingTrack {
    RawText title;
    RawText location;
    bool locationMet = false;  // a location object was met: Path = root + location
    RawText album;
    RawText artist;
    RawText genre;
    RawText composer;
    RawText albumArtist;
    qint64 fileSize = 0;
    qint32 trackNumber = 0;
    qint16 kind = 0;
    quint32 id = 0;        // the track's unique id, by which playlists name it
    qint64 end = 0;        // where the track's header says its objects end
    TrackDetails details;  // the numbers of the header; the texts are added at the store

    /// Copies the texts out of the file's window before it moves.
    void keepTexts()
    {
        title.keep();
        location.keep();
        album.keep();
        artist.keep();
        genre.keep();
        composer.keep();
        albumArtist.keep();
    }

    void clear()
    {
        title.clear();
        location.clear();
        locationMet = false;
        album.clear();
        artist.clear();
        genre.clear();
        composer.clear();
        albumArtist.clear();
        fileSize = 0;
        trackNumber = 0;
        kind = 0;
        id = 0;
        end = 0;
        // Default-initialised in place rather than assigned a value-initialised one: that would
        // first zero the whole struct, optionals' unused payloads and all, at every track.
        details.~TrackDetails();
        new (&details) TrackDetails;
    }
};

/// Object types a track's walk takes (by the low byte of the type field): title, location,
/// album, artist, genre, kind text, composer, album artist. Any other object's bytes are walked
/// one by one like any others.
bool takesObject(quint8 type)
{
    return (type >= 1 && type <= 6) || type == 12 || type == 22;
}

/// The header's numbers that a track's details take, where the header is long enough to hold
/// them. Values that mean "none" (a year 0, a date 0) or that are out of range stay unset.
void readHeaderDetails(const char* header, quint32 headerLength, const DeviceClock& clock, TrackDetails& d)
{
    // Read from a pointer of its own: the stores into `d` cannot then make the compiler fetch
    // the file's buffer again for every field.
    const auto byteAt = [header](quint32 offset) { return static_cast<quint8>(header[offset]); };
    const auto u32At = [header](quint32 offset) { return qFromLittleEndian<quint32>(header + offset); };
    const auto has = [&](quint32 offset, quint32 width) { return headerLength >= offset + width; };
    const auto positive = [](quint32 v) -> std::optional<qint32> {
        if (v == 0 || v > static_cast<quint32>(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        return static_cast<qint32>(v);
    };
    if (has(30, 1) && byteAt(30) <= 1)
        d.Compilation = byteAt(30) == 1;
    if (has(31, 1))
        d.Rating = starsFromRating(byteAt(31));
    if (has(40, 4))
        if (const auto ms = positive(u32At(40)))
            d.DurationMs = *ms;
    if (has(48, 4))
        d.TrackCount = positive(u32At(48));
    if (has(52, 4) && u32At(52) <= 9999)
        d.Year = positive(u32At(52));
    if (has(80, 4))
        d.PlayCount = u32At(80);
    if (has(88, 4))
        d.LastPlayed = clock.fromMacTime(u32At(88));
    if (has(92, 4))
        d.DiscNumber = positive(u32At(92));
    if (has(96, 4))
        d.DiscCount = positive(u32At(96));
    if (has(104, 4))
        d.DateAdded = clock.fromMacTime(u32At(104));
    if (has(156, 4))
        d.SkipCount = u32At(156);
    if (has(208, 4))
        d.MediaType = u32At(208);
    if (has(352, 4) && u32At(352) != 0)
        d.ArtworkId = u32At(352);
}

/// How far into a track header the walk reads: the 48 bytes every track has, and the longer
/// header's fields up to the artwork id where the header holds them.
constexpr quint32 kShortestTrackHeader = 48;
constexpr quint32 kLongestTrackHeaderRead = 356;

/// About what a track takes from the heap: its place in its album (a TrackRecord), its title
/// and its path.
constexpr size_t kHeapBytesPerTrack = 128;

/// Walks one iTunesDB file and stores its tracks into the library.
class ITunesDBWalk {
  public:
    ITunesDBWalk(DatabaseFile& file, const QString& root, Library& library, ReaderHost& host, const DeviceClock& clock,
                 bool details)
        : m_file(file), m_library(library), m_host(host), m_root(withoutTrailingSlashes(root)), m_paths(m_root),
          m_clock(clock), m_details(details)
    {
    }

    /// The walk, then the tracks it stored moved into their albums (on every way out: the
    /// tracks read before an error are kept).
    Error run()
    {
        const Error error = walk();
        moveStagedTracks();
        return error;
    }

  private:
    Error walk();
    void moveStagedTracks();
    void keepOwnSpellings();
    /// m_file.ensure(from, to) for the walk over the tracks: the pending track's texts, which
    /// lie in the file's window, are first copied out when the window may move.
    /// The last raw text of one detail field and what it gave: tracks come album by album on
    /// most iPods, and a text like the one before is then shared without being decoded.
    struct LastText {
        std::string raw;
        SharedText text;
    };
    SharedText sharedText(LastText& last, const RawText& raw)
    {
        if (raw.empty())
            return {};
        if (!last.text.isEmpty() && std::string_view(last.raw) == std::string_view(raw))
            return last.text;
        last.raw.assign(raw.data(), raw.size());
        last.text = m_texts.get(fromUtf16le(raw.data(), static_cast<qsizetype>(raw.size() / 2)));
        return last.text;
    }
    bool ensureKeeping(qint64 from, qint64 to)
    {
        if (to >= m_file.end())
            m_pending.keepTexts();
        return m_file.ensure(from, to);
    }
    Error findTrackList(qint64& start);
    Error walkTracks(qint64& p, bool& atDataSet);
    Error endOfFileCheck(bool dataSetMet) const;
    void takeObject(quint8 type, qint64 at, qsizetype units);
    Error storePending();
    TrackRecord& stageTrack();
    quint64 pairHash() const;
    void placeTrack(quint64 pairHash);
    Placement placeByName();
    void showProgress();

    DatabaseFile& m_file;
    Library& m_library;
    ReaderHost& m_host;
    static QString withoutTrailingSlashes(QString root)
    {
        while (root.endsWith(QLatin1Char('/')))
            root.chop(1);
        return root;
    }

    QString m_root;                    // without a trailing "/": locations begin with their own ":" separator
    TrackPathMaker m_paths;            // the stored tracks' paths, all beginning with m_root
    std::vector<char16_t> m_location;  // a location read as a path, before it is packed

    std::optional<qint32> m_announced;        // N, when a track list was found
    std::optional<quint32> m_declaredLength;  // the length the database header gives the file
    qint64 m_lastTrackEnd = 0;                // where the last stored track's header says it ends
    const DeviceClock& m_clock;
    bool m_details;              // whether Library::Details is filled
    std::vector<quint32> m_ids;  // unique id of each stored track, in load order
    StringArena m_arena;         // Title of the stored tracks
    SharedTextPool m_texts;      // the detail texts: one copy of each
    LastText m_lastGenre;
    LastText m_lastComposer;
    LastText m_lastAlbumArtist;
    PendingTrack m_pending;

    // The artists and albums by the caseless keys of their names. A stored name keeps its key
    // (only a track that matched it rewrites it), so the index stays right as names change;
    // the spelling table is a shortcut in front of it.
    GroupIndex m_groups{m_library.Artists, false};
    SpellingTable m_spellings{QRandomGenerator::global()->generate64()};
    // (artist spelling, album spelling) as one text -> where a track spelled so was placed: a
    // known pair is placed by one look-up instead of two dependent ones (the album's owner is
    // the artist's index), which matters as tracks come in no particular order.
    SpellingTable m_pairs{QRandomGenerator::global()->generate64()};
    std::vector<Placement> m_placements;
    std::vector<ArtistIndex> m_artistIndex;
    // The stored tracks in load order, each with the placement it goes to. They are moved into
    // their albums once the walk ends, each album's vector sized once to its count: growing
    // 2 500 vectors track by track would allocate and move five times per album, and leave a
    // quarter of their room unused.
    std::vector<TrackRecord, HugePageAllocator<TrackRecord>> m_staged;
    std::vector<qint32> m_stagedPlacement;

    qint64 m_lastShown = -1;     // the percentage showProgress showed last
    qint64 m_nextPercentAt = 0;  // the lowest track count whose percentage differs from it

    std::string m_kindRaw;  // the last kind text met and its code
    qint16 m_kindCode = 0;
    bool m_kindKnown = false;
};

Error ITunesDBWalk::findTrackList(qint64& start)
{
    // The first "mhlt" with its count inside the file.
    for (qint64 i = 0;;) {
        if (!m_file.ensure(i, i + 12)) {
            if (m_file.error())
                return m_file.error();
            break;
        }
        const qint64 last = m_file.end() - 13;
        const void* hit = std::memchr(m_file.data(i), 'm', static_cast<size_t>(last - i + 1));
        if (!hit) {
            i = last + 1;
            continue;
        }
        i = m_file.positionOf(hit);
        if (m_file.signatureAt(i, "mhlt")) {
            const quint32 count = m_file.u32(i + 8);
            if (count > static_cast<quint32>(std::numeric_limits<qint32>::max()))
                return Error::of(ErrorNumber::Overflow);
            m_announced = static_cast<qint32>(count);
            start = i;
            return {};
        }
        ++i;
    }
    // None: the walk goes over the whole file from its first byte.
    start = 0;
    if (!m_file.rewind())
        return m_file.error();
    return {};
}

Error ITunesDBWalk::walk()
{
    if (m_file.ensure(0, 11) && m_file.signatureAt(0, "mhbd"))
        m_declaredLength = m_file.u32(8);
    qint64 p = 0;
    if (const Error error = findTrackList(p))
        return error;
    if (m_announced && *m_announced == 0)
        return {};
    if (m_announced) {
        m_host.setProgressMaximum(*m_announced);
        // The details of a full iPod are 40 000 entries: grown once, not moved over and over.
        const auto expected = static_cast<size_t>(qMin(*m_announced, qint32{1} << 20));
        if (m_details)
            m_library.Details.reserve(expected);
        m_staged.reserve(expected);
        m_stagedPlacement.reserve(expected);
        adviseHeapRoom(expected * kHeapBytesPerTrack);
    }

    bool atDataSet = false;
    if (const Error error = walkTracks(p, atDataSet))
        return error;
    if (!atDataSet)
        return endOfFileCheck(false);
    if (const Error error = ITunesDBPlaylists(m_file, m_ids).read(p, m_library.Playlists))
        return error;
    if (m_file.stream().compressed()) {
        // Only the stream's own end tells that it is whole: inflate what follows the playlists
        // (and let it go) up to there.
        for (qint64 q = m_file.end(); m_file.ensure(q, q);)
            q = m_file.end();
        if (m_file.error())
            return m_file.error();
    }
    return endOfFileCheck(true);
}

Error ITunesDBWalk::walkTracks(qint64& p, bool& atDataSet)
{
    bool trackMet = false;
    for (;;) {
        bool ended = false;
        if (!ensureKeeping(p, p + 41)) {
            if (m_file.error())
                return m_file.error();
            ended = true;  // fewer than 41 bytes left: no chunk the walk reads fits any more
        } else {
            // Nothing but an "m" can begin a chunk: jump to the next one. After an object the
            // next chunk nearly always begins right there, and is taken without a search.
            if (m_file.at(p) != 'm') {
                const qint64 last = m_file.end() - 42;
                const void* hit = std::memchr(m_file.data(p), 'm', static_cast<size_t>(last - p + 1));
                if (!hit) {
                    p = last + 1;
                    continue;
                }
                p = m_file.positionOf(hit);
            }
            if (m_file.signatureAt(p, "mhsd")) {
                ended = true;
                atDataSet = true;
            } else if (m_file.signatureAt(p, "mhod")) {
                const quint8 type = m_file.at(p + 12);
                if (!takesObject(type)) {
                    ++p;  // an object we do not read: its bytes are walked like any others
                    continue;
                }
                const quint32 length = m_file.u32(p + 8);
                if (length > static_cast<quint32>(std::numeric_limits<qint32>::max()))
                    return Error::of(ErrorNumber::Overflow);
                // Code units at p+40, p+42, ... while their offset stays below the length; the
                // last one may take its high byte from the 0 after the file.
                const qint64 units = length > 40 ? (qint64{length} - 40 + 1) / 2 : 0;
                const qint64 resume = p + 40 + 2 * units;
                if (units > 0 && !ensureKeeping(p, resume - 1))
                    return m_file.rangeError();
                takeObject(type, p + 40, static_cast<qsizetype>(units));
                p = resume;
                continue;
            } else if (!m_file.signatureAt(p, "mhit")) {
                ++p;
                continue;
            }
        }

        // A track boundary: an "mhit" or the end of the list.
        if (trackMet) {
            if (const Error error = storePending())
                return error;
        }
        trackMet = true;
        if (ended)
            return {};
        const quint32 headerLength = m_file.u32(p + 4);
        const quint32 span = qBound(kShortestTrackHeader, headerLength, kLongestTrackHeaderRead);
        if (!ensureKeeping(p, p + span - 1))
            return m_file.rangeError();
        const quint32 number = m_file.u32(p + 44);
        if (number > static_cast<quint32>(std::numeric_limits<qint32>::max()))
            return Error::of(ErrorNumber::Overflow);
        m_pending.fileSize = m_file.u32(p + 36);  // unsigned: videos of 2 to 4 GiB are real
        m_pending.trackNumber = static_cast<qint32>(number);
        m_pending.id = m_file.u32(p + 16);
        m_pending.end = p + m_file.u32(p + 8);
        if (m_details)
            readHeaderDetails(m_file.data(p), headerLength, m_clock, m_pending.details);
        else if (headerLength >= 212)
            m_pending.details.MediaType = m_file.u32(p + 208);  // the kind may need it
        p += 48 + 1;
    }
}

/// A database that ends before it says it does lost its end: fewer tracks than the track list
/// announced (unless `dataSetMet`: a data set after the tracks ended the list, not the end of the
/// file), a last track cut short, or a file shorter than its header's length. The tracks read
/// stay; the load says that it ended early.
Error ITunesDBWalk::endOfFileCheck(bool dataSetMet) const
{
    if (!m_file.atEnd()) {
        // The walk stopped before the end (at the playlists, say): only the header's length
        // can tell whether the rest is there, and only for a file whose size is known.
        const qint64 size = m_file.stream().knownSize();
        if (!m_file.stream().compressed() && m_declaredLength && size >= 0 && *m_declaredLength > size)
            return Error::of(ErrorNumber::InputPastEndOfFile);
        return {};
    }
    const qint64 length = m_file.end() - 1;
    if (!dataSetMet && m_announced && m_library.TrackCount < *m_announced)
        return Error::of(ErrorNumber::InputPastEndOfFile);
    if (m_library.TrackCount > 0 && m_lastTrackEnd > length)
        return Error::of(ErrorNumber::InputPastEndOfFile);
    if (!m_file.stream().compressed() && m_declaredLength && *m_declaredLength > length)
        return Error::of(ErrorNumber::InputPastEndOfFile);
    return {};
}

void ITunesDBWalk::takeObject(quint8 type, qint64 at, qsizetype units)
{
    const char* bytes = m_file.data(at);
    const size_t byteCount = static_cast<size_t>(2 * units);
    switch (type) {
    case 1:
        m_pending.title.assign(bytes, byteCount);
        break;
    case 2:
        m_pending.location.assign(bytes, byteCount);
        m_pending.locationMet = true;
        break;
    case 3:
        m_pending.album.assign(bytes, byteCount);
        break;
    case 4:
        m_pending.artist.assign(bytes, byteCount);
        break;
    case 5:
        m_pending.genre.assign(bytes, byteCount);
        break;
    case 12:
        m_pending.composer.assign(bytes, byteCount);
        break;
    case 22:
        m_pending.albumArtist.assign(bytes, byteCount);
        break;
    default:  // 6, the file-type text
        if (!m_kindKnown || std::string_view(bytes, byteCount) != m_kindRaw) {
            m_kindRaw.assign(bytes, byteCount);
            m_kindCode = KindCode(fromUtf16le(bytes, units));
            m_kindKnown = true;
        }
        m_pending.kind = m_kindCode;
        break;
    }
}

Error ITunesDBWalk::storePending()
{
    // Without a track list there is no count to show progress against.
    if (!m_announced)
        return Error::of(ErrorNumber::TypeMismatch);
    if (m_library.TrackCount == std::numeric_limits<qint32>::max())
        return Error::of(ErrorNumber::Overflow);

    // The look-up of its artist and album waits on memory that the walk through the file has
    // pushed out of the cache: it is asked for first, and the track is made meanwhile.
    const quint64 pair = pairHash();
    m_pairs.prefetch(pair);
    TrackRecord& track = stageTrack();
    if (m_pending.locationMet && m_pending.location.size() >= 2) {
        const auto units = static_cast<qsizetype>(m_pending.location.size() / 2);
        if (m_location.size() < static_cast<size_t>(units))
            m_location.resize(static_cast<size_t>(units));
        locationFromUtf16le(m_pending.location.data(), units, m_location.data());
        track.Path = m_paths.make(m_location.data(), units);
    } else {
        track.Path = m_paths.rootOnly();
    }
    track.Title = m_pending.title.empty()
                      ? kUnknown
                      : textFrom(m_arena, m_pending.title.data(), static_cast<qsizetype>(m_pending.title.size() / 2));
    track.TrackNumber = m_pending.trackNumber;
    track.FileSize = m_pending.fileSize;
    // A kind text in another language says nothing: the media type, then the extension decide.
    track.Kind =
        m_pending.kind != 0 ? m_pending.kind : ResolveKind({}, m_pending.details.MediaType, track.Path.toString());
    track.DetailIndex = m_library.TrackCount;
    m_library.TotalSize += m_pending.fileSize;

    if (m_details) {
        TrackDetails& details = m_library.Details.emplace_back(std::move(m_pending.details));
        // The details begin without texts; most tracks bring no composer or album artist.
        if (!m_pending.genre.empty())
            details.Genre = sharedText(m_lastGenre, m_pending.genre);
        if (!m_pending.composer.empty())
            details.Composer = sharedText(m_lastComposer, m_pending.composer);
        if (!m_pending.albumArtist.empty())
            details.AlbumArtist = sharedText(m_lastAlbumArtist, m_pending.albumArtist);
    }
    placeTrack(pair);
    m_ids.push_back(m_pending.id);
    m_lastTrackEnd = m_pending.end;
    m_pending.clear();

    ++m_library.TrackCount;
    m_host.setProgressValue(qMin<qint64>(m_library.TrackCount, *m_announced));
    showProgress();
    return {};
}

TrackRecord& ITunesDBWalk::stageTrack()
{
    if (m_library.TrackCount < 1) {
        // The first track of this load replaces whatever tree was there.
        m_library.Artists.clear();
        m_groups.clear();
        m_spellings.clear();
        m_pairs.clear();
        m_placements.clear();
        m_artistIndex.clear();
        m_staged.clear();
        m_stagedPlacement.clear();
    }
    return m_staged.emplace_back();
}

quint64 ITunesDBWalk::pairHash() const
{
    // The key: the artist, then the album; its owner, the artist's length, keeps the split
    // unambiguous.
    const std::string_view artistRaw = m_pending.artist;
    return m_pairs.hash(static_cast<qint64>(artistRaw.size()), artistRaw, m_pending.album);
}

void ITunesDBWalk::placeTrack(quint64 pairHash)
{
    const std::string_view artistRaw = m_pending.artist;
    const std::string_view albumRaw = m_pending.album;
    const auto artistLength = static_cast<qint64>(artistRaw.size());
    Placement place{};
    qsizetype placement = 0;
    if (const qint64 pair = m_pairs.find(pairHash, artistLength, artistRaw, albumRaw); pair >= 0) {
        placement = m_pairs.indexOf(pair);
        place = m_placements[static_cast<size_t>(placement)];
    } else {
        place = placeByName();
        placement = static_cast<qsizetype>(m_placements.size());
        m_pairs.insert(pairHash, artistLength, artistRaw, placement, albumRaw);
        m_placements.push_back(place);
    }

    // The track's album and the names its spellings give are settled when the walk ends
    // (moveStagedTracks): here only the placement is noted, which keeps the artist and album
    // records, scattered in memory, out of the walk's way.
    m_stagedPlacement.push_back(static_cast<qint32>(placement));
}

/// Finds (or makes) the artist and album of the pending track by their names, the first time
/// its pair of spellings is met.
Placement ITunesDBWalk::placeByName()
{
    // The artist: the first whose name matches ignoring case; an empty name counts as "UNKNOWN".
    const quint64 artistHash = m_spellings.hash(-1, m_pending.artist);
    qint64 artistSpelling = m_spellings.find(artistHash, -1, m_pending.artist);
    qsizetype a = -1;
    bool newArtist = false;
    if (artistSpelling >= 0) {
        a = m_spellings.indexOf(artistSpelling);
    } else {
        a = static_cast<qsizetype>(m_groups.artistOf(nameFrom(m_pending.artist), &newArtist));
        if (newArtist)
            m_artistIndex.emplace_back();
        artistSpelling = m_spellings.insert(artistHash, -1, m_pending.artist, a);
        if (newArtist)
            m_artistIndex[static_cast<size_t>(a)].nameSpelling = artistSpelling;
    }
    ArtistIndex& index = m_artistIndex[static_cast<size_t>(a)];

    // The album, the same way among that artist's albums.
    const quint64 albumHash = m_spellings.hash(a, m_pending.album);
    qint64 albumSpelling = m_spellings.find(albumHash, a, m_pending.album);
    qsizetype b = -1;
    bool newAlbum = false;
    if (albumSpelling >= 0) {
        b = m_spellings.indexOf(albumSpelling);
    } else {
        b = static_cast<qsizetype>(m_groups.albumOf(static_cast<size_t>(a), nameFrom(m_pending.album), &newAlbum));
        if (newAlbum)
            index.albumState.emplace_back();
        albumSpelling = m_spellings.insert(albumHash, a, m_pending.album, b);
        if (newAlbum)
            index.albumState[static_cast<size_t>(b)].namedBy = albumSpelling;
    }
    return {artistSpelling, a, albumSpelling, b};
}

void ITunesDBWalk::moveStagedTracks()
{
    if (m_staged.empty())
        return;
    // Each album sized to its count, then filled through a cursor per album: the tables of
    // cursors stay in the cache, and the tracks' writes do not wait on one another.
    ArtistList& artists = m_library.Artists;
    for (const qint32 placement : m_stagedPlacement) {
        const Placement& place = m_placements[static_cast<size_t>(placement)];
        ++m_artistIndex[static_cast<size_t>(place.artist)].albumState[static_cast<size_t>(place.album)].tracks;
    }
    // A merged artist or album is named as its latest track spells it: the tracks are gone
    // through from the last, and each name rebuilt when that spelling differs from the one it
    // was made from.
    std::vector<bool> artistNamed(artists.size());
    std::vector<std::vector<bool>> albumNamed(artists.size());
    for (size_t a = 0; a < artists.size(); ++a)
        albumNamed[a].resize(artists[a].Albums.size());
    for (size_t i = m_stagedPlacement.size(); i-- > 0;) {
        const Placement& place = m_placements[static_cast<size_t>(m_stagedPlacement[i])];
        const auto a = static_cast<size_t>(place.artist);
        const auto b = static_cast<size_t>(place.album);
        ArtistIndex& index = m_artistIndex[a];
        if (!albumNamed[a][b]) {
            albumNamed[a][b] = true;
            if (index.albumState[b].namedBy != place.albumSpelling) {
                artists[a].Albums[b].Name = nameFrom(m_spellings.textOf(place.albumSpelling));
                index.albumState[b].namedBy = place.albumSpelling;
            }
        }
        if (!artistNamed[a]) {
            artistNamed[a] = true;
            if (index.nameSpelling != place.artistSpelling) {
                artists[a].Name = nameFrom(m_spellings.textOf(place.artistSpelling));
                index.nameSpelling = place.artistSpelling;
            }
        }
    }

    keepOwnSpellings();

    std::vector<TrackRecord*> cursors;
    std::vector<size_t> firstCursor(artists.size());
    for (size_t a = 0; a < artists.size(); ++a) {
        firstCursor[a] = cursors.size();
        const std::vector<ArtistIndex::Album>& albums = m_artistIndex[a].albumState;
        for (size_t b = 0; b < albums.size(); ++b) {
            std::vector<TrackRecord>& tracks = artists[a].Albums[b].Tracks;
            tracks.resize(static_cast<size_t>(albums[b].tracks));
            cursors.push_back(tracks.data());
        }
    }
    std::vector<TrackRecord**> cursorOfPlacement(m_placements.size());
    for (size_t p = 0; p < m_placements.size(); ++p)
        cursorOfPlacement[p] = &cursors[firstCursor[static_cast<size_t>(m_placements[p].artist)]
                                        + static_cast<size_t>(m_placements[p].album)];
    for (size_t i = 0; i < m_staged.size(); ++i)
        *(*cursorOfPlacement[static_cast<size_t>(m_stagedPlacement[i])])++ = std::move(m_staged[i]);
    decltype(m_staged)().swap(m_staged);
    std::vector<qint32>().swap(m_stagedPlacement);
}

void ITunesDBWalk::keepOwnSpellings()
{
    // Once the merged names are settled, a track spelled otherwise keeps its own spelling: the
    // listing and the tags carry it, the tree the merged name. Decided once per placement (a
    // pair of spellings), not per track, and nothing is made when every track spells its names
    // as its artist and album do.
    const ArtistList& artists = m_library.Artists;
    std::vector<std::pair<SharedText, SharedText>> own;
    for (size_t p = 0; p < m_placements.size(); ++p) {
        const Placement& place = m_placements[p];
        const ArtistIndex& index = m_artistIndex[static_cast<size_t>(place.artist)];
        const ArtistRecord& artist = artists[static_cast<size_t>(place.artist)];
        const AlbumRecord& album = artist.Albums[static_cast<size_t>(place.album)];
        SharedText ownArtist;
        SharedText ownAlbum;
        // Two spellings may still make one name: an empty artist and "UNKNOWN".
        if (place.artistSpelling != index.nameSpelling)
            if (QString name = nameFrom(m_spellings.textOf(place.artistSpelling)); name != artist.Name)
                ownArtist = m_texts.get(name);
        if (place.albumSpelling != index.albumState[static_cast<size_t>(place.album)].namedBy)
            if (QString name = nameFrom(m_spellings.textOf(place.albumSpelling)); name != album.Name)
                ownAlbum = m_texts.get(name);
        if (ownArtist.isEmpty() && ownAlbum.isEmpty())
            continue;
        if (own.empty())
            own.resize(m_placements.size());
        own[p] = {std::move(ownArtist), std::move(ownAlbum)};
    }
    if (own.empty())
        return;
    // In load order, which is the order of DetailIndex.
    for (size_t i = 0; i < m_staged.size(); ++i) {
        const auto& [ownArtist, ownAlbum] = own[static_cast<size_t>(m_stagedPlacement[i])];
        if (!ownArtist.isEmpty() || !ownAlbum.isEmpty())
            m_library.OwnSpellings.push_back({m_staged[i].DetailIndex, ownArtist, ownAlbum});
    }
}

void ITunesDBWalk::showProgress()
{
    // The status line is the reader's own while it runs (it does not yield to the window
    // system), so the text can only differ from the one it showed last when the percentage did.
    // The percentage only grows with the count: the next count that changes it is found once
    // per change instead of dividing at every track.
    const qint64 count = m_library.TrackCount;
    if (count < m_nextPercentAt)
        return;
    const qint64 total = *m_announced;
    const qint64 shown = loadingPercent(count, total);
    qint64 below = count;  // loadingPercent(below) == shown < loadingPercent(count + total)
    qint64 above = count + total;
    while (above - below > 1) {
        const qint64 middle = below + (above - below) / 2;
        (loadingPercent(middle, total) == shown ? below : above) = middle;
    }
    m_nextPercentAt = above;
    if (shown == m_lastShown)
        return;
    m_lastShown = shown;
    showLoadingPercent(m_host, shown);
}

}  // namespace

Error walkITunesDB(DatabaseFile& file, const QString& root, Library& library, ReaderHost& host,
                   const DeviceClock& clock, bool details)
{
    ITunesDBWalk walk(file, root, library, host, clock, details);
    return walk.run();
}

}  // namespace quillet
