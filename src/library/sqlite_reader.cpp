#include "library/sqlite_reader.h"

#include "library/device_path.h"
#include "library/error.h"
#include "library/library_files.h"
#include "library/library_tree.h"
#include "library/prompter.h"
#include "library/reader_host.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <memory>

namespace quillet {

namespace {

// Kind names keyed by their id: other tools number the kinds 1, 2, 8, ... with gaps.
constexpr char kKindQuery[] = "Select id, kind From location_kind_map Order By id";
constexpr char kBaseLocationQuery[] = "Select * From base_location";
constexpr char kTrackQuery[] =
    "Select item.title, item.artist, item.album, item.track_number, location.file_size, "
    "location.location, location.kind_id From location Inner Join item On location.item_pid = "
    "item.pid Order By item.artist, item.album";
// The track query's columns, in the order of its select list.
enum TrackColumn : int { Title, Artist, Album, TrackNumber, FileSize, Location, KindId };

// Anything longer is no tag an iPod wrote; the limit also bounds what a damaged file can make
// SQLite allocate for one value.
constexpr int kMaxValueBytes = 1 << 20;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// "file:" URI that opens `path` read-only and immutable: SQLite then takes no lock and creates
/// no journal, -wal or -shm file beside the database, so the iPod is never written.
QByteArray readOnlyUri(const QString& path)
{
    const QByteArray local = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Everything but unreserved characters and "/" is escaped: "?", "#" and "%" in a folder
    // name would otherwise end the path or be decoded.
    return QByteArrayLiteral("file://") + local.toPercentEncoding("/")
           + QByteArrayLiteral("?mode=ro&immutable=1");
}

QString textOf(sqlite3_stmt* statement, int column)
{
    // A NULL value reads as empty text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!bytes)
        return {};
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

/// 100 / N × count rounded to the nearest whole number, halves to the even neighbour, in
/// integers so that no floating-point error moves a half.
qint64 percentOf(qint64 count, qint64 total)
{
    const qint64 scaled = 100 * count;
    qint64 percent = scaled / total;
    const qint64 remainder = scaled % total;
    if (2 * remainder > total || (2 * remainder == total && percent % 2 != 0))
        ++percent;
    return percent;
}

/// One load of the SQLite pair. Owns the connection and the statements, which are finalized
/// and closed when it goes, whichever way the load ends.
class SQLiteLibraryReader {
public:
    SQLiteLibraryReader(const QString& root, Library& library, ReaderHost& host)
        : m_root(root), m_library(library), m_host(host)
    {
    }

    Error read()
    {
        if (Error error = open())
            return error;
        if (Error error = readKindNames())
            return error;
        if (Error error = readBasePath())
            return error;
        return readTracks();
    }

private:
    Error sqliteError() const
    {
        return Error::of(sqlite3_errcode(m_db.get()), QString::fromUtf8(sqlite3_errmsg(m_db.get())));
    }

    Error prepare(const char* sql, Statement& statement)
    {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        statement.reset(raw);
        if (rc != SQLITE_OK)
            return sqliteError();
        return {};
    }

    Error open()
    {
        const QString folder = kSQLiteFolderRelative + QLatin1Char('/');
        const std::optional<QString> libraryPath = locateOnDevice(m_root, folder + kLibraryItdb);
        const std::optional<QString> locationsPath = locateOnDevice(m_root, folder + kLocationsItdb);
        if (!libraryPath || !locationsPath)
            return Error::of(ErrorNumber::PathNotFound);

        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(readOnlyUri(*libraryPath).constData(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        m_db.reset(raw);
        if (!m_db)
            return Error::of(SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
        if (rc != SQLITE_OK)
            return sqliteError();

        // The files come from a device, not from us: no views (a recursive one would never end),
        // no functions with side effects called from the schema, no writes to the schema.
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(m_db.get(), SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        sqlite3_limit(m_db.get(), SQLITE_LIMIT_ATTACHED, 1);

        // The file name travels as a bound value, never spliced into the statement.
        Statement attach;
        if (Error error = prepare("ATTACH DATABASE ?1 AS main2", attach))
            return error;
        const QByteArray locationsUri = readOnlyUri(*locationsPath);
        if (sqlite3_bind_text(attach.get(), 1, locationsUri.constData(), static_cast<int>(locationsUri.size()),
                              SQLITE_TRANSIENT)
            != SQLITE_OK)
            return sqliteError();
        if (sqlite3_step(attach.get()) != SQLITE_DONE)
            return sqliteError();
        return {};
    }

    Error readKindNames()
    {
        Statement query;
        if (Error error = prepare(kKindQuery, query))
            return error;
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(query.get(), 0) == SQLITE_NULL)
                continue;  // a row without an id names no kind
            const qint64 id = sqlite3_column_int64(query.get(), 0);
            if (!m_kindCodes.contains(id))
                m_kindCodes.insert(id, KindCode(textOf(query.get(), 1)));
        }
        if (rc != SQLITE_DONE)
            return sqliteError();
        return {};
    }

    Error readBasePath()
    {
        Statement query;
        if (Error error = prepare(kBaseLocationQuery, query))
            return error;
        const int rc = sqlite3_step(query.get());
        if (rc == SQLITE_DONE)
            return Error::of(ErrorNumber::SubscriptOutOfRange);  // a base_location without rows
        if (rc != SQLITE_ROW)
            return sqliteError();
        if (sqlite3_column_count(query.get()) < 2)
            return Error::of(ErrorNumber::SubscriptOutOfRange);
        m_basePath = m_root + QLatin1Char('/') + textOf(query.get(), 1) + QLatin1Char('/');
        return {};
    }

    /// The number of rows the track query gives, for the progress maximum, counted by SQLite
    /// without handing the rows out.
    Error countTracks(qint64& count)
    {
        Statement query;
        const QByteArray sql = QByteArrayLiteral("Select count(*) From (") + kTrackQuery + ')';
        if (Error error = prepare(sql.constData(), query))
            return error;
        const int rc = sqlite3_step(query.get());
        if (rc != SQLITE_ROW)
            return sqliteError();
        count = sqlite3_column_int64(query.get(), 0);
        return {};
    }

    /// The value of an integer column, which must fit 32 bits.
    static bool int32Of(sqlite3_stmt* statement, int column, qint32& value)
    {
        const qint64 wide = sqlite3_column_int64(statement, column);
        if (wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max())
            return false;
        value = static_cast<qint32>(wide);
        return true;
    }

    Error readTracks()
    {
        Statement query;
        if (Error error = prepare(kTrackQuery, query))
            return error;
        qint64 total = 0;
        if (Error error = countTracks(total))
            return error;
        m_host.setProgressMaximum(total);

        ArtistList& artists = m_library.Artists;
        artists.assign(1, ArtistRecord{});
        artists[0].Albums.resize(1);
        artists[0].Albums[0].Tracks.resize(1);
        size_t a = 0;
        size_t b = 0;
        size_t t = 0;
        QString currentArtist;  // lower-cased; empty before the first row
        QString currentAlbum;
        // The raw bytes of the previous row's names: most rows repeat them exactly, and then
        // nothing needs decoding or lower-casing to know the group goes on.
        QByteArray previousArtistBytes;
        QByteArray previousAlbumBytes;
        bool previousArtistNull = false;
        bool previousAlbumNull = false;
        qint64 shownPercent = -1;

        sqlite3_stmt* row = query.get();
        int rc;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            // Everything is read and checked before the row touches the tree, so a failing row
            // leaves no half-filled track behind.
            qint32 trackNumber = 0;
            qint32 kindId = 0;
            if (!int32Of(row, TrackNumber, trackNumber) || !int32Of(row, KindId, kindId))
                return Error::of(ErrorNumber::Overflow);
            const qint64 wideSize = sqlite3_column_int64(row, FileSize);
            // Sizes are 32-bit unsigned on the iPod; tools store those of 2 GiB and more as
            // negative signed numbers.
            if (wideSize < std::numeric_limits<qint32>::min() || wideSize > std::numeric_limits<quint32>::max())
                return Error::of(ErrorNumber::Overflow);
            const qint64 fileSize = wideSize < 0 ? wideSize + (qint64(1) << 32) : wideSize;
            if (m_library.TrackCount == std::numeric_limits<qint32>::max())
                return Error::of(ErrorNumber::Overflow);

            const auto* artistBytes = reinterpret_cast<const char*>(sqlite3_column_text(row, Artist));
            const int artistLength = sqlite3_column_bytes(row, Artist);
            const auto* albumBytes = reinterpret_cast<const char*>(sqlite3_column_text(row, Album));
            const int albumLength = sqlite3_column_bytes(row, Album);
            if ((!artistBytes || !albumBytes) && sqlite3_errcode(m_db.get()) == SQLITE_NOMEM)
                return sqliteError();

            const bool sameArtistBytes = !currentArtist.isEmpty()
                                         && sameBytes(previousArtistBytes, previousArtistNull, artistBytes, artistLength);
            if (!sameArtistBytes) {
                QString name = artistBytes ? QString::fromUtf8(artistBytes, artistLength) : QString();
                if (name.isEmpty())
                    name = kUnknown;
                const QString lower = name.toLower();
                if (lower != currentArtist) {
                    if (!currentArtist.isEmpty()) {
                        ++a;
                        b = 0;
                        t = 0;
                        artists.emplace_back();
                        artists[a].Albums.resize(1);
                        artists[a].Albums[0].Tracks.resize(1);
                        currentAlbum.clear();
                    }
                    currentArtist = lower;
                    artists[a].Name = name;
                }
                previousArtistBytes = artistBytes ? QByteArray(artistBytes, artistLength) : QByteArray();
                previousArtistNull = !artistBytes;
            }

            const bool sameAlbumBytes = !currentAlbum.isEmpty()
                                        && sameBytes(previousAlbumBytes, previousAlbumNull, albumBytes, albumLength);
            if (!sameAlbumBytes) {
                QString name = albumBytes ? QString::fromUtf8(albumBytes, albumLength) : QString();
                if (name.isEmpty())
                    name = kUnknown;
                const QString lower = name.toLower();
                if (lower != currentAlbum) {
                    if (!currentAlbum.isEmpty()) {
                        ++b;
                        t = 0;
                        artists[a].Albums.emplace_back();
                        artists[a].Albums[b].Tracks.resize(1);
                    }
                    currentAlbum = lower;
                    artists[a].Albums[b].Name = name;
                }
                previousAlbumBytes = albumBytes ? QByteArray(albumBytes, albumLength) : QByteArray();
                previousAlbumNull = !albumBytes;
            }

            std::vector<TrackRecord>& tracks = artists[a].Albums[b].Tracks;
            if (t > 0)
                tracks.emplace_back();
            TrackRecord& track = tracks[t];
            track.Title = textOf(row, Title);
            if (track.Title.isEmpty())
                track.Title = kUnknown;
            const auto kind = m_kindCodes.constFind(kindId);
            track.Kind = kind == m_kindCodes.constEnd() ? qint16(0) : *kind;  // no entry: empty kind text
            track.TrackNumber = trackNumber;
            track.FileSize = fileSize;
            track.Path = m_basePath + textOf(row, Location);
            m_library.TotalSize += fileSize;

            ++t;
            ++m_library.TrackCount;
            m_host.setProgressValue(qMin<qint64>(m_library.TrackCount, total));
            const qint64 percent = total > 0 ? percentOf(m_library.TrackCount, total) : 100;
            if (percent != shownPercent) {
                shownPercent = percent;
                showStatus(QStringLiteral("Loading music... %1%").arg(percent));
            }
        }
        if (rc != SQLITE_DONE)
            return sqliteError();
        return {};
    }

    static bool sameBytes(const QByteArray& previous, bool previousNull, const char* bytes, int length)
    {
        if (!bytes)
            return previousNull;
        return !previousNull && previous.size() == length
               && std::memcmp(previous.constData(), bytes, static_cast<size_t>(length)) == 0;
    }

    void showStatus(const QString& text)
    {
        if (m_host.statusText() == text)
            return;
        m_host.setStatusText(text);
        if (m_host.isMinimized())
            m_host.setWindowCaption(text);
        m_host.repaintWindow();
    }

    const QString& m_root;
    Library& m_library;
    ReaderHost& m_host;
    QString m_basePath;              // root + "/" + the base location + "/"
    QHash<qint64, qint16> m_kindCodes;  // kind id -> KindCode of its kind text
    Database m_db;  // the statements live in the member functions and end before it
};

}  // namespace

void LoadSQLiteLibrary(const QString& root, Library& library, ReaderHost& host)
{
    library.Loading = true;
    host.setStatusText(QStringLiteral("Please wait..."));
    host.repaintWindow();
    host.repaintDeviceList();
    if (host.isMinimized())
        host.setWindowCaption(host.statusText());
    library.TrackCount = 0;
    library.TotalSize = 0;

    Error error;
    {
        SQLiteLibraryReader reader(root, library, host);
        error = reader.read();
    }  // the statements are finalized and the databases closed before the box shows
    if (error)
        host.showReaderError(error.message());

    host.setProgressValue(0);
    library.Loading = false;
    host.setWindowCaption(kTitleQuillet);
}

}  // namespace quillet
