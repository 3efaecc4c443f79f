#include "library/itunesdb_reader.h"

#include "library/device_path.h"
#include "library/error.h"
#include "library/itunesdb_blocks.h"
#include "library/library_files.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/reader_host.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QString>
#include <QSysInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {


/// The database file as the walk sees it: positions 0 to L-1 hold the file's bytes and position
/// L holds a 0 byte, L being the file's length. It is read from the front in large blocks as the
/// walk moves on, and what the walk has passed is let go: the walk never goes back, a 160 GB
/// iPod's 50 MB database then costs a megabyte or two instead of a copy of itself, and the
/// playlists after the track list are never read from the device at all.
class DatabaseFile {
public:
    DatabaseFile(int fd, qsizetype blockSize) : m_fd(fd), m_block(qMax<qsizetype>(1, blockSize)) {}
    ~DatabaseFile() { ::close(m_fd); }
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    /// Makes positions from..to readable, letting go of everything before `from`. False when
    /// `to` lies past L, or when reading failed (error() then says why).
    bool ensure(qint64 from, qint64 to)
    {
        if (to < end())
            return true;
        if (m_atEnd || m_error)
            return false;
        return fill(from, to);
    }

    /// One past the last readable position (L + 1 once the end of the file has been read).
    qint64 end() const { return m_base + m_size; }
    const char* data(qint64 i) const { return m_bytes.get() + (i - m_base); }
    qint64 positionOf(const void* p) const { return m_base + (static_cast<const char*>(p) - m_bytes.get()); }
    quint8 at(qint64 i) const { return static_cast<quint8>(*data(i)); }
    bool signatureAt(qint64 i, const char (&sig)[5]) const { return std::memcmp(data(i), sig, 4) == 0; }
    quint32 u32(qint64 i) const
    {
        return static_cast<quint32>(at(i)) | static_cast<quint32>(at(i + 1)) << 8
            | static_cast<quint32>(at(i + 2)) << 16 | static_cast<quint32>(at(i + 3)) << 24;
    }

    const Error& error() const { return m_error; }
    /// The error behind a failed ensure(): the read's own, else the position past the end.
    Error rangeError() const { return m_error ? m_error : Error::of(ErrorNumber::SubscriptOutOfRange); }

    /// Back to position 0, for a second pass over the file.
    bool rewind()
    {
        if (::lseek(m_fd, 0, SEEK_SET) < 0) {
            m_error = errorFromErrno(errno);
            return false;
        }
        m_base = 0;
        m_size = 0;
        m_atEnd = false;
        return true;
    }

private:
    bool fill(qint64 from, qint64 to)
    {
        if (from > m_base) {
            const qsizetype drop = static_cast<qsizetype>(qMin<qint64>(from - m_base, m_size));
            std::memmove(m_bytes.get(), m_bytes.get() + drop, static_cast<size_t>(m_size - drop));
            m_size -= drop;
            m_base += drop;
        }
        while (to >= end()) {
            reserve(m_size + m_block + 1);  // + 1: room for the 0 byte after the file
            const ssize_t got = ::read(m_fd, m_bytes.get() + m_size, static_cast<size_t>(m_block));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                m_error = errorFromErrno(errno);
                return false;
            }
            if (got == 0) {
                m_atEnd = true;
                m_bytes[static_cast<size_t>(m_size++)] = '\0';
                break;
            }
            m_size += static_cast<qsizetype>(got);
        }
        return to < end();
    }

    void reserve(qsizetype capacity)
    {
        if (capacity <= m_capacity)
            return;
        const qsizetype grown = qMax(capacity, 2 * m_capacity);
        std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(grown)]);
        if (m_size > 0)
            std::memcpy(bytes.get(), m_bytes.get(), static_cast<size_t>(m_size));
        m_bytes = std::move(bytes);
        m_capacity = grown;
    }

    int m_fd;
    qsizetype m_block;
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_capacity = 0;
    qsizetype m_size = 0;  // readable bytes from m_base on
    qint64 m_base = 0;     // position of m_bytes[0]
    bool m_atEnd = false;  // the end of the file has been read and the 0 byte put after it
    Error m_error;
};

/// Opens the database for reading. Only a regular file is read: a folder or a device node in
/// its place (a FIFO would block, a character device never end) is refused with a message.
std::pair<int, Error> openDatabase(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {-1, errorFromErrno(errno)};
    struct stat info {};
    int refused = 0;
    if (::fstat(fd, &info) != 0)
        refused = errno;
    else if (S_ISDIR(info.st_mode))
        refused = EISDIR;
    else if (!S_ISREG(info.st_mode))
        refused = EINVAL;
    if (refused != 0) {
        ::close(fd);
        return {-1, errorFromErrno(refused)};
    }
    return {fd, {}};
}

/// Writes the UTF-16LE code units at `bytes` to `out` in the machine's order. `bytes` need not
/// be aligned.
void unitsFromUtf16le(const char* bytes, qsizetype units, char16_t* out)
{
    qFromLittleEndian<quint16>(bytes, units, out);
}

/// A location's code units written as a path's: every ":" becomes "/". The select, unlike a
/// conditional store, lets the compiler do many units at a time.
void locationFromUtf16le(const char* bytes, qsizetype units, char16_t* out)
{
    unitsFromUtf16le(bytes, units, out);
    for (qsizetype k = 0; k < units; ++k)
        out[k] = out[k] == u':' ? u'/' : out[k];
}

/// The UTF-16LE code units at `bytes` as a string.
QString fromUtf16le(const char* bytes, qsizetype units)
{
    QString text(units, Qt::Uninitialized);
    unitsFromUtf16le(bytes, units, text.data_ptr().data());
    return text;
}

/// Strings for the tree carved out of shared blocks: a track's Path and Title cost a slice of a
/// block instead of an allocation each, and the tree's 80 000 strings of a full iPod are freed
/// as a few hundred blocks. Each slice is an ordinary QString whose data begins part-way into
/// the block, as after a remove from the front, with its own closing 0; sharing the block, it is
/// copied before it is ever changed, so no string can write into another's units. A block is
/// freed when the last string in it goes.
class StringArena {
public:
    /// A string of `size` units, closing 0 included, whose units the caller then writes.
    QString::DataPointer take(qsizetype size)
    {
        const qsizetype need = size + 1;
        if (need > kBlockUnits / 4) {
            QString own(size, Qt::Uninitialized);  // a long text gets a block of its own
            return std::move(own.data_ptr());
        }
        if (need > m_free) {
            auto [header, units] = QTypedArrayData<char16_t>::allocate(kBlockUnits);
            Q_CHECK_PTR(header);
            m_block = QString::DataPointer(header, units, 0);  // lets go of the full block
            m_next = units;
            m_free = kBlockUnits;
        }
        QString::DataPointer slice(m_block);  // one more reference to the block
        slice.ptr = m_next;
        slice.size = size;
        m_next[size] = u'\0';
        m_next += need;
        m_free -= need;
        return slice;
    }

private:
    static constexpr qsizetype kBlockUnits = 16 * 1024;

    QString::DataPointer m_block;
    char16_t* m_next = nullptr;
    qsizetype m_free = 0;
};

/// Path = root + location, every ":" read as "/".
QString pathFrom(StringArena& arena, const QString& root, const char* location, qsizetype locationUnits)
{
    QString::DataPointer path = arena.take(root.size() + locationUnits);
    std::memcpy(path.data(), root.constData(), sizeof(char16_t) * static_cast<size_t>(root.size()));
    locationFromUtf16le(location, locationUnits, path.data() + root.size());
    return QString(std::move(path));
}

/// The UTF-16LE code units at `bytes` as a string.
QString textFrom(StringArena& arena, const char* bytes, qsizetype units)
{
    QString::DataPointer text = arena.take(units);
    unitsFromUtf16le(bytes, units, text.data());
    return QString(std::move(text));
}

/// A name as stored in the tree: the raw UTF-16LE text, or "UNKNOWN" when empty.
QString nameFrom(const std::string& raw)
{
    if (raw.empty())
        return kUnknown;
    return fromUtf16le(raw.data(), static_cast<qsizetype>(raw.size() / 2));
}

/// Raw UTF-16LE spellings of names, each under an owner (an artist's index for its albums, -1
/// for artists), each spelling with the index of the artist or album it leads to. Tracks spell
/// their names a handful of ways, so a spelling met before is placed without building,
/// lower-casing or hashing a QString, and two spellings are told apart by their ids alone.
/// Open addressing over a flat array, the texts side by side in one arena; the hash is seeded
/// per load, so no crafted database can make it collide at will.
class SpellingTable {
public:
    explicit SpellingTable(quint64 seed) : m_seed(seed) {}

    quint64 hash(qint64 owner, const std::string& raw) const
    {
        quint64 h = m_seed ^ (static_cast<quint64>(owner) * 0x9E3779B97F4A7C15ull) ^ raw.size();
        const char* p = raw.data();
        size_t n = raw.size();
        for (; n >= 8; p += 8, n -= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        quint64 tail = 0;
        std::memcpy(&tail, p, n);
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

    /// The id of the spelling, or -1 when it is new.
    qint64 find(quint64 h, qint64 owner, const std::string& raw) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.entry < 0)
                return -1;
            const Entry& entry = m_entries[static_cast<size_t>(slot.entry)];
            if (slot.hash == h && entry.owner == owner && entry.length == raw.size()
                && std::memcmp(m_arena.data() + entry.offset, raw.data(), raw.size()) == 0)
                return slot.entry;
        }
    }

    /// Adds a new spelling leading to `index`; returns its id.
    qint64 insert(quint64 h, qint64 owner, const std::string& raw, qsizetype index)
    {
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        m_entries.push_back({owner, m_arena.size(), raw.size(), index});
        m_arena += raw;
        const auto id = static_cast<qint64>(m_entries.size() - 1);
        place(h, id);
        return id;
    }

    qsizetype indexOf(qint64 id) const { return m_entries[static_cast<size_t>(id)].index; }

    void clear()
    {
        m_slots.clear();
        m_entries.clear();
        m_arena.clear();
        m_mask = 0;
    }

private:
    struct Slot {
        quint64 hash = 0;
        qint64 entry = -1;
    };
    struct Entry {
        qint64 owner;
        size_t offset;  // of the text in m_arena
        size_t length;
        qsizetype index;
    };

    void place(quint64 h, qint64 entry)
    {
        size_t i = h & m_mask;
        while (m_slots[i].entry >= 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {h, entry};
    }

    void grow()
    {
        const size_t size = m_slots.empty() ? 64 : 2 * m_slots.size();
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        m_mask = size - 1;
        for (const Slot& slot : old)
            if (slot.entry >= 0)
                place(slot.hash, slot.entry);
    }

    quint64 m_seed;
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::string m_arena;
    size_t m_mask = 0;
};

/// Where a track went: its artist and album, and the spellings that led there.
struct Placement {
    qint64 artistSpelling;
    qsizetype artist;
    qint64 albumSpelling;
    qsizetype album;
};

/// Look-up tables for one artist of the tree being built.
struct ArtistIndex {
    qint64 nameSpelling = -1;            // the spelling the artist's Name was made from
    QHash<QString, qsizetype> albums;    // lower-cased album name -> first album with it
    std::vector<qint64> albumSpellings;  // per album, the spelling its Name was made from
};

/// The values collected for one track before it is stored.
/// The texts are kept as the raw UTF-16LE bytes (their buffers keep their capacity from track to
/// track); the strings the tree keeps are built once, when the track is stored.
struct PendingTrack {
    std::string title;
    std::string location;
    bool locationMet = false;  // a location object was met: Path = root + location
    std::string album;
    std::string artist;
    qint64 fileSize = 0;
    qint32 trackNumber = 0;
    qint16 kind = 0;

    void clear()
    {
        title.clear();
        location.clear();
        locationMet = false;
        album.clear();
        artist.clear();
        fileSize = 0;
        trackNumber = 0;
        kind = 0;
    }
};

/// Walks one iTunesDB file and stores its tracks into the library.
class ITunesDBWalk {
public:
    ITunesDBWalk(DatabaseFile& file, const QString& root, Library& library, ReaderHost& host)
        : m_file(file), m_library(library), m_host(host), m_root(root)
    {
        while (m_root.endsWith(QLatin1Char('/')))
            m_root.chop(1);
    }

    Error run();

private:
    Error findTrackList(qint64& start);
    void takeObject(quint8 type, qint64 at, qsizetype units);
    Error storePending();
    void placeTrack(TrackRecord&& track);
    Placement placeByName();
    void showProgress();

    DatabaseFile& m_file;
    Library& m_library;
    ReaderHost& m_host;
    QString m_root;  // without a trailing "/": locations begin with their own ":" separator

    std::optional<qint32> m_announced;  // N, when a track list was found
    StringArena m_arena;  // Path and Title of the stored tracks
    PendingTrack m_pending;

    // Lower-cased name -> index of the first artist with that name. A stored name keeps its
    // lower-cased form (only a track that matched it rewrites it), so the table stays right as
    // names change; the spelling table is a shortcut in front of it.
    QHash<QString, qsizetype> m_artists;
    SpellingTable m_spellings{QRandomGenerator::global()->generate64()};
    // (artist spelling, album spelling) as one text -> where a track spelled so was placed: a
    // known pair is placed by one look-up instead of two dependent ones (the album's owner is
    // the artist's index), which matters as tracks come in no particular order.
    SpellingTable m_pairs{QRandomGenerator::global()->generate64()};
    std::vector<Placement> m_placements;
    std::string m_pairKey;
    std::vector<ArtistIndex> m_artistIndex;

    qint64 m_lastShown = -1;  // the percentage showProgress showed last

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

Error ITunesDBWalk::run()
{
    qint64 p = 0;
    if (const Error error = findTrackList(p))
        return error;
    if (m_announced && *m_announced == 0)
        return {};
    if (m_announced)
        m_host.setProgressMaximum(*m_announced);

    bool trackMet = false;
    for (;;) {
        bool ended = false;
        if (!m_file.ensure(p, p + 41)) {
            if (m_file.error())
                return m_file.error();
            ended = true;  // fewer than 41 bytes left: no chunk the walk reads fits any more
        } else {
            // Nothing but an "m" can begin a chunk: jump to the next one.
            const qint64 last = m_file.end() - 42;
            const void* hit = std::memchr(m_file.data(p), 'm', static_cast<size_t>(last - p + 1));
            if (!hit) {
                p = last + 1;
                continue;
            }
            p = m_file.positionOf(hit);
            if (m_file.signatureAt(p, "mhsd")) {
                ended = true;
            } else if (m_file.signatureAt(p, "mhod")) {
                const quint8 type = m_file.at(p + 12);
                if (type < 1 || type > 6 || type == 5) {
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
                if (units > 0 && !m_file.ensure(p, resume - 1))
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
        if (!m_file.ensure(p, p + 47))
            return m_file.rangeError();
        const quint32 number = m_file.u32(p + 44);
        if (number > static_cast<quint32>(std::numeric_limits<qint32>::max()))
            return Error::of(ErrorNumber::Overflow);
        m_pending.fileSize = m_file.u32(p + 36);  // unsigned: videos of 2 to 4 GiB are real
        m_pending.trackNumber = static_cast<qint32>(number);
        p += 48 + 1;
    }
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

    TrackRecord track;
    track.Path = m_pending.locationMet ? pathFrom(m_arena, m_root, m_pending.location.data(),
                                                  static_cast<qsizetype>(m_pending.location.size() / 2))
                                       : m_root;
    track.Title = m_pending.title.empty() ? kUnknown
                                          : textFrom(m_arena, m_pending.title.data(),
                                                     static_cast<qsizetype>(m_pending.title.size() / 2));
    track.TrackNumber = m_pending.trackNumber;
    track.FileSize = m_pending.fileSize;
    track.Kind = m_pending.kind;
    m_library.TotalSize += m_pending.fileSize;
    placeTrack(std::move(track));
    m_pending.clear();

    ++m_library.TrackCount;
    m_host.setProgressValue(qMin<qint64>(m_library.TrackCount, *m_announced));
    showProgress();
    return {};
}

void ITunesDBWalk::placeTrack(TrackRecord&& track)
{
    ArtistList& artists = m_library.Artists;
    if (m_library.TrackCount < 1) {
        // The first track of this load replaces whatever tree was there.
        artists.clear();
        m_artists.clear();
        m_spellings.clear();
        m_pairs.clear();
        m_placements.clear();
        m_artistIndex.clear();
    }

    // The key: the artist's length, the artist, the album; the length keeps the split unambiguous.
    const quint64 artistLength = m_pending.artist.size();
    char lengthBytes[sizeof artistLength];
    std::memcpy(lengthBytes, &artistLength, sizeof artistLength);
    m_pairKey.assign(lengthBytes, sizeof lengthBytes);
    m_pairKey += m_pending.artist;
    m_pairKey += m_pending.album;
    const quint64 pairHash = m_pairs.hash(0, m_pairKey);
    Placement place{};
    if (const qint64 pair = m_pairs.find(pairHash, 0, m_pairKey); pair >= 0) {
        place = m_placements[static_cast<size_t>(m_pairs.indexOf(pair))];
    } else {
        place = placeByName();
        m_pairs.insert(pairHash, 0, m_pairKey, static_cast<qsizetype>(m_placements.size()));
        m_placements.push_back(place);
    }

    ArtistRecord& artist = artists[static_cast<size_t>(place.artist)];
    ArtistIndex& index = m_artistIndex[static_cast<size_t>(place.artist)];
    AlbumRecord& album = artist.Albums[static_cast<size_t>(place.album)];
    album.Tracks.push_back(std::move(track));

    // The names are written at every store: a merged artist or album is named as its latest
    // track spells it. Rebuilt only when that spelling differs from the one the name holds.
    qint64& albumNamedBy = index.albumSpellings[static_cast<size_t>(place.album)];
    if (albumNamedBy != place.albumSpelling) {
        album.Name = nameFrom(m_pending.album);
        albumNamedBy = place.albumSpelling;
    }
    if (index.nameSpelling != place.artistSpelling) {
        artist.Name = nameFrom(m_pending.artist);
        index.nameSpelling = place.artistSpelling;
    }
}

/// Finds (or makes) the artist and album of the pending track by their names, the first time
/// its pair of spellings is met.
Placement ITunesDBWalk::placeByName()
{
    ArtistList& artists = m_library.Artists;

    // The artist: the first whose lower-cased name matches; an empty name counts as "UNKNOWN".
    const quint64 artistHash = m_spellings.hash(-1, m_pending.artist);
    qint64 artistSpelling = m_spellings.find(artistHash, -1, m_pending.artist);
    qsizetype a = -1;
    if (artistSpelling >= 0) {
        a = m_spellings.indexOf(artistSpelling);
    } else {
        QString name = nameFrom(m_pending.artist);
        QString key = name.toLower();
        if (const auto found = m_artists.constFind(key); found != m_artists.cend()) {
            a = found.value();
        } else {
            a = static_cast<qsizetype>(artists.size());
            artists.emplace_back().Name = std::move(name);
            m_artistIndex.emplace_back();
            m_artists.insert(std::move(key), a);
        }
        artistSpelling = m_spellings.insert(artistHash, -1, m_pending.artist, a);
    }
    ArtistRecord& artist = artists[static_cast<size_t>(a)];
    ArtistIndex& index = m_artistIndex[static_cast<size_t>(a)];

    // The album, the same way among that artist's albums.
    const quint64 albumHash = m_spellings.hash(a, m_pending.album);
    qint64 albumSpelling = m_spellings.find(albumHash, a, m_pending.album);
    qsizetype b = -1;
    if (albumSpelling >= 0) {
        b = m_spellings.indexOf(albumSpelling);
    } else {
        QString name = nameFrom(m_pending.album);
        QString key = name.toLower();
        if (const auto found = index.albums.constFind(key); found != index.albums.cend()) {
            b = found.value();
        } else {
            b = static_cast<qsizetype>(artist.Albums.size());
            artist.Albums.emplace_back().Name = std::move(name);
            index.albumSpellings.push_back(-1);
            index.albums.insert(std::move(key), b);
        }
        albumSpelling = m_spellings.insert(albumHash, a, m_pending.album, b);
    }
    return {artistSpelling, a, albumSpelling, b};
}

void ITunesDBWalk::showProgress()
{
    // The status line is the reader's own while it runs (it does not yield to the window
    // system), so the text can only differ from the one it showed last when the percentage did.
    const qint64 shown = loadingPercent(m_library.TrackCount, *m_announced);
    if (shown == m_lastShown)
        return;
    m_lastShown = shown;
    showLoadingPercent(m_host, shown);
}

Error loadInto(const QString& root, Library& library, ReaderHost& host, qsizetype blockSize)
{
    library.TrackCount = 0;
    library.TotalSize = 0;

    const std::optional<QString> path = locateOnDevice(root, kITunesDBRelative);
    if (!path)
        return Error::of(ErrorNumber::FileNotFound);
    const auto [fd, error] = openDatabase(*path);
    if (error)
        return error;
    DatabaseFile file(fd, blockSize);
    return ITunesDBWalk(file, root, library, host).run();
}

}  // namespace

namespace detail {

void loadITunesDBInBlocks(const QString& root, Library& library, ReaderHost& host, qsizetype blockSize)
{
    beginLoading(library, host);
    const Error error = loadInto(root, library, host, blockSize);
    endLoading(library, host, error);
}

}  // namespace detail

void LoadITunesDB(const QString& root, Library& library, ReaderHost& host)
{
    detail::loadITunesDBInBlocks(root, library, host, detail::kITunesDBBlockSize);
}

}  // namespace quillet
