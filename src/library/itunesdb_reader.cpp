#include "library/itunesdb_reader.h"

#include "library/device_path.h"
#include "library/error.h"
#include "library/library_files.h"
#include "library/library_tree.h"
#include "library/prompter.h"
#include "library/reader_host.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

const QString kPleaseWait = QStringLiteral("Please wait...");
const QString kLoadingMusic = QStringLiteral("Loading music... ");

/// The whole file, with one 0 byte after its last byte (at index length()), so that a text's
/// last code unit may take its high byte from there as the database format has always allowed.
class Buffer {
public:
    explicit Buffer(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qint64 length() const { return static_cast<qint64>(m_bytes.size()) - 1; }  // L
    /// Whether index i lies inside the buffer (0..L, the extra byte included).
    bool has(qint64 i) const { return i >= 0 && i <= length(); }
    quint8 at(qint64 i) const { return static_cast<quint8>(m_bytes.constData()[i]); }
    const char* data(qint64 i) const { return m_bytes.constData() + i; }
    bool signatureAt(qint64 i, const char (&sig)[5]) const { return std::memcmp(data(i), sig, 4) == 0; }

    /// The four bytes at i..i+3 as an unsigned little-endian value; nothing when they pass the end.
    std::optional<quint32> u32(qint64 i) const
    {
        if (!has(i) || !has(i + 3))
            return std::nullopt;
        return static_cast<quint32>(at(i)) | static_cast<quint32>(at(i + 1)) << 8
            | static_cast<quint32>(at(i + 2)) << 16 | static_cast<quint32>(at(i + 3)) << 24;
    }

private:
    QByteArray m_bytes;
};

/// A value or the error that stopped the reader.
template <typename T>
struct Result {
    T value{};
    Error error;
};

/// Reads the whole file in one go, plus the trailing 0 byte. POSIX calls rather than QFile: the
/// error box shows the reason errno gives, which QFile does not expose.
Result<QByteArray> readWholeFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, errorFromErrno(errno)};

    // Read what fstat announces straight into place, then keep reading in chunks until the end
    // of the file: a file that grows meanwhile is read whole all the same.
    QByteArray bytes;
    struct stat info {};
    const qsizetype expected =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<qsizetype>(info.st_size) : 0;
    bytes.reserve(expected + 1);
    bytes.resize(expected);
    Error error;
    qsizetype used = 0;
    char probe[1 << 16];
    for (;;) {
        const bool intoPlace = used < expected;
        char* target = intoPlace ? bytes.data() + used : probe;
        const size_t room = intoPlace ? static_cast<size_t>(expected - used) : sizeof probe;
        const ssize_t got = ::read(fd, target, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errorFromErrno(errno);
            break;
        }
        if (got == 0)
            break;
        if (!intoPlace)
            bytes.append(probe, static_cast<qsizetype>(got));
        used += static_cast<qsizetype>(got);
    }
    bytes.resize(used);
    ::close(fd);
    if (error)
        return {{}, error};
    bytes.append('\0');
    return {std::move(bytes), {}};
}

/// A 4-byte field that must stay below 2^31 (counts, lengths, track numbers).
Result<qint32> signedField(const Buffer& buffer, qint64 at)
{
    const std::optional<quint32> raw = buffer.u32(at);
    if (!raw)
        return {0, Error::of(ErrorNumber::SubscriptOutOfRange)};
    if (*raw > static_cast<quint32>(std::numeric_limits<qint32>::max()))
        return {0, Error::of(ErrorNumber::Overflow)};
    return {static_cast<qint32>(*raw), {}};
}

/// 100 / announced * stored, rounded to the nearest whole number with halves to the even
/// neighbour, computed exactly so that 12.5 gives 12 and 37.5 gives 38.
qint64 percentage(qint64 stored, qint64 announced)
{
    const qint64 numerator = 100 * stored;
    qint64 quotient = numerator / announced;
    const qint64 twiceRemainder = 2 * (numerator % announced);
    if (twiceRemainder > announced || (twiceRemainder == announced && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

QString orUnknown(QString&& text)
{
    if (text.isEmpty())
        return kUnknown;
    return std::move(text);
}

/// The values collected for one track before it is stored.
struct PendingTrack {
    QString title;
    QString location;
    QString album;
    QString artist;
    qint64 fileSize = 0;
    qint32 trackNumber = 0;
    qint16 kind = 0;
};

/// Walks one iTunesDB buffer and stores its tracks into the library. Owns the look-up tables
/// that make merging by name fast; the tree itself belongs to the Library.
class ITunesDBWalk {
public:
    ITunesDBWalk(const Buffer& buffer, const QString& root, Library& library, ReaderHost& host)
        : m_buffer(buffer), m_library(library), m_host(host)
    {
        m_root = root;
        while (m_root.endsWith(QLatin1Char('/')))
            m_root.chop(1);
    }

    Error run();

private:
    Error storePending();
    void placeTrack(TrackRecord&& track, QString&& albumName, QString&& artistName);
    void showProgress();

    const Buffer& m_buffer;
    Library& m_library;
    ReaderHost& m_host;
    QString m_root;  // without trailing "/"; locations begin with their own ":" separator

    std::optional<qint32> m_announced;  // N, when a track list was found
    PendingTrack m_pending;

    // Lower-cased name -> index of the first artist with that name, and per artist the same for
    // its albums. A stored name keeps its lower-cased form (names are only rewritten by a track
    // that matched them), so the tables stay right as names change.
    QHash<QString, qsizetype> m_artistIndex;
    std::vector<QHash<QString, qsizetype>> m_albumIndex;
    // The previous track's raw names and where they went: consecutive tracks of one album skip
    // the lower-casing and the look-ups.
    QString m_lastArtist;
    QString m_lastAlbum;
    qsizetype m_lastA = -1;
    qsizetype m_lastB = -1;
};

Error ITunesDBWalk::run()
{
    const qint64 L = m_buffer.length();

    // The first track list and its announced count.
    qint64 start = 0;
    for (qint64 i = 0; i <= L - 12; ++i) {
        const void* hit = std::memchr(m_buffer.data(i), 'm', static_cast<size_t>(L - 12 - i + 1));
        if (!hit)
            break;
        i = static_cast<const char*>(hit) - m_buffer.data(0);
        if (m_buffer.signatureAt(i, "mhlt")) {
            const Result<qint32> count = signedField(m_buffer, i + 8);
            if (count.error)
                return count.error;
            m_announced = count.value;
            start = i;
            break;
        }
    }
    if (m_announced && *m_announced == 0)
        return {};
    if (m_announced)
        m_host.setProgressMaximum(*m_announced);

    bool trackMet = false;
    qint64 p = start;
    for (;;) {
        bool ended = false;
        if (p > L - 41) {
            ended = true;
        } else {
            // Nothing but an "m" can begin a chunk: jump to the next one.
            const void* hit = std::memchr(m_buffer.data(p), 'm', static_cast<size_t>(L - 41 - p + 1));
            if (!hit) {
                p = L - 40;
                continue;
            }
            p = static_cast<const char*>(hit) - m_buffer.data(0);
            if (m_buffer.signatureAt(p, "mhsd")) {
                ended = true;
            } else if (m_buffer.signatureAt(p, "mhod")) {
                const quint8 type = m_buffer.at(p + 12);
                if (type < 1 || type > 6 || type == 5) {
                    ++p;  // an object we do not read: its bytes are walked like any others
                    continue;
                }
                const Result<qint32> length = signedField(m_buffer, p + 8);
                if (length.error)
                    return length.error;
                // Code units at p+40, p+42, ... while their offset stays below the length.
                const qint64 units = length.value > 40 ? (qint64{length.value} - 40 + 1) / 2 : 0;
                const qint64 end = p + 40 + 2 * units;  // where the walk resumes
                if (units > 0 && !m_buffer.has(end - 1))
                    return Error::of(ErrorNumber::SubscriptOutOfRange);
                QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
                if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                    std::memcpy(text.data(), m_buffer.data(p + 40), static_cast<size_t>(2 * units));
                } else {
                    QChar* out = text.data();
                    for (qint64 k = 0; k < units; ++k)
                        out[k] = QChar(static_cast<char16_t>(m_buffer.at(p + 40 + 2 * k)
                                                             | m_buffer.at(p + 41 + 2 * k) << 8));
                }
                switch (type) {
                case 1: m_pending.title = std::move(text); break;
                case 2: m_pending.location = std::move(text); break;
                case 3: m_pending.album = std::move(text); break;
                case 4: m_pending.artist = std::move(text); break;
                default: m_pending.kind = KindCode(text); break;
                }
                p = end;
                continue;
            } else if (!m_buffer.signatureAt(p, "mhit")) {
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
        const std::optional<quint32> size = m_buffer.u32(p + 36);
        if (!size)
            return Error::of(ErrorNumber::SubscriptOutOfRange);
        const Result<qint32> number = signedField(m_buffer, p + 44);
        if (number.error)
            return number.error;
        m_pending.fileSize = *size;  // unsigned: videos of 2 to 4 GiB are real
        m_pending.trackNumber = number.value;
        p += 48 + 1;
    }
}

Error ITunesDBWalk::storePending()
{
    // Without a track list there is no count to show progress against.
    if (!m_announced)
        return Error::of(ErrorNumber::TypeMismatch);
    if (m_library.TrackCount == std::numeric_limits<qint32>::max())
        return Error::of(ErrorNumber::Overflow);

    PendingTrack pending = std::exchange(m_pending, PendingTrack{});
    TrackRecord track;
    track.Path.reserve(m_root.size() + pending.location.size());
    track.Path = m_root;
    track.Path += pending.location.replace(QLatin1Char(':'), QLatin1Char('/'));
    track.Title = orUnknown(std::move(pending.title));
    track.TrackNumber = pending.trackNumber;
    track.FileSize = pending.fileSize;
    track.Kind = pending.kind;
    m_library.TotalSize += pending.fileSize;
    placeTrack(std::move(track), orUnknown(std::move(pending.album)), orUnknown(std::move(pending.artist)));

    ++m_library.TrackCount;
    m_host.setProgressValue(qMin<qint64>(m_library.TrackCount, *m_announced));
    showProgress();
    return {};
}

void ITunesDBWalk::placeTrack(TrackRecord&& track, QString&& albumName, QString&& artistName)
{
    ArtistList& artists = m_library.Artists;
    if (m_library.TrackCount < 1) {
        artists.clear();
        m_artistIndex.clear();
        m_albumIndex.clear();
        m_lastA = m_lastB = -1;
    }

    qsizetype a = -1;
    qsizetype b = -1;
    if (m_lastA >= 0 && artistName == m_lastArtist) {
        a = m_lastA;
        if (albumName == m_lastAlbum)
            b = m_lastB;
    } else {
        const QString key = artistName.toLower();
        const auto found = m_artistIndex.constFind(key);
        if (found != m_artistIndex.cend()) {
            a = found.value();
        } else {
            a = static_cast<qsizetype>(artists.size());
            artists.emplace_back();
            m_albumIndex.emplace_back();
            m_artistIndex.insert(key, a);
        }
    }
    ArtistRecord& artist = artists[static_cast<size_t>(a)];
    if (b < 0) {
        QHash<QString, qsizetype>& albums = m_albumIndex[static_cast<size_t>(a)];
        const QString key = albumName.toLower();
        const auto found = albums.constFind(key);
        if (found != albums.cend()) {
            b = found.value();
        } else {
            b = static_cast<qsizetype>(artist.Albums.size());
            artist.Albums.emplace_back();
            albums.insert(key, b);
        }
    }
    AlbumRecord& album = artist.Albums[static_cast<size_t>(b)];
    album.Tracks.push_back(std::move(track));

    // The names are written at every store: a merged artist or album is named as its latest track.
    m_lastArtist = artistName;
    m_lastAlbum = albumName;
    m_lastA = a;
    m_lastB = b;
    album.Name = std::move(albumName);
    artist.Name = std::move(artistName);
}

void ITunesDBWalk::showProgress()
{
    const QString text = kLoadingMusic + QString::number(percentage(m_library.TrackCount, *m_announced))
        + QLatin1Char('%');
    if (m_host.statusText() == text)
        return;
    m_host.setStatusText(text);
    if (m_host.isMinimized())
        m_host.setWindowCaption(text);
    m_host.repaintWindow();
}

Error loadInto(const QString& root, Library& library, ReaderHost& host)
{
    library.TrackCount = 0;
    library.TotalSize = 0;

    const std::optional<QString> path = locateOnDevice(root, kITunesDBRelative);
    if (!path)
        return Error::of(ErrorNumber::FileNotFound);
    Result<QByteArray> file = readWholeFile(*path);
    if (file.error)
        return file.error;
    const Buffer buffer(std::move(file.value));
    return ITunesDBWalk(buffer, root, library, host).run();
}

}  // namespace

void LoadITunesDB(const QString& root, Library& library, ReaderHost& host)
{
    library.Loading = true;
    host.setStatusText(kPleaseWait);
    host.repaintWindow();
    host.repaintDeviceList();
    if (host.isMinimized())
        host.setWindowCaption(host.statusText());

    if (const Error error = loadInto(root, library, host))
        host.showReaderError(error.message());

    host.setProgressValue(0);
    library.Loading = false;
    host.setWindowCaption(kTitleQuillet);
}

}  // namespace quillet
