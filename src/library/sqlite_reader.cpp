#include "library/sqlite_reader.h"

#include "library/device_path.h"
#include "library/error.h"
#include "library/library_files.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/reader_host.h"
#include "library/sqlite_handles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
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

    Error prepare(const char* sql, SqliteStatement& statement)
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
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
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
        SqliteStatement attach;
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
        SqliteStatement query;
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
        SqliteStatement query;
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

    /// The value of an integer column, which must fit 32 bits.
    static bool int32Of(sqlite3_stmt* statement, int column, qint32& value)
    {
        const qint64 wide = sqlite3_column_int64(statement, column);
        if (wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max())
            return false;
        value = static_cast<qint32>(wide);
        return true;
    }

    /// Whether a name column of the current row holds exactly the bytes of the previous row's
    /// (NULL counting as its own value); remembers this row's bytes when they differ. Most rows
    /// of a sorted library repeat their artist and album, and then nothing needs decoding.
    static bool repeatsPrevious(const char* bytes, int length, QByteArray& previousBytes, bool& previousNull)
    {
        const bool same = bytes ? !previousNull && previousBytes.size() == length
                                      && std::memcmp(previousBytes.constData(), bytes, static_cast<size_t>(length)) == 0
                                : previousNull;
        if (!same) {
            previousNull = !bytes;
            previousBytes = bytes ? QByteArray(bytes, length) : QByteArray();
        }
        return same;
    }

    /// BasePath followed by the location column, decoded straight into one allocation.
    QString pathOf(const char* bytes, qsizetype length)
    {
        // UTF-8 never needs more UTF-16 code units than it has bytes.
        QString path(m_basePath.size() + length, Qt::Uninitialized);
        QChar* out = path.data();
        std::copy(m_basePath.constBegin(), m_basePath.constEnd(), out);
        out += m_basePath.size();
        if (bytes)
            out = m_utf8.appendToBuffer(out, QByteArrayView(bytes, length));
        path.truncate(out - path.constData());
        return path;
    }

    /// The text of a column that SQLite could not hand out for want of memory (a NULL pointer
    /// for a value that is not NULL).
    static bool textLost(sqlite3_stmt* statement, int column, const void* text)
    {
        return !text && sqlite3_column_type(statement, column) != SQLITE_NULL;
    }

    Error readTracks()
    {
        SqliteStatement query;
        if (Error error = prepare(kTrackQuery, query))
            return error;

        ArtistList& artists = m_library.Artists;
        artists.assign(1, ArtistRecord{});
        artists[0].Albums.resize(1);
        artists[0].Albums[0].Tracks.resize(1);
        size_t a = 0;
        size_t b = 0;
        size_t t = 0;
        QString currentArtist;  // lower-cased; empty before the first row
        QString currentAlbum;
        QByteArray previousArtist;
        QByteArray previousAlbum;
        bool previousArtistNull = false;
        bool previousAlbumNull = false;

        // SQLite joins and sorts every row before it hands out the first, so the number of rows
        // is only known once they are all through; counting them beforehand would run the join
        // and the sort twice. The rows are therefore placed as they come and the progress of
        // the placement is reported afterwards, track by track, as the load would have shown it.
        qint64 rows = 0;
        qint32 stored = 0;
        Error failure;  // what stopped the placement; the rows after it are only counted
        sqlite3_stmt* row = query.get();
        int rc;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            ++rows;
            if (failure)
                continue;
            // Everything is read and checked before the row touches the tree, so a failing row
            // leaves no half-filled track behind.
            qint32 trackNumber = 0;
            qint32 kindId = 0;
            const qint64 size = sqlite3_column_int64(row, FileSize);
            // Sizes are 32-bit unsigned on the iPod; tools store those of 2 GiB and more as
            // negative signed numbers.
            if (!int32Of(row, TrackNumber, trackNumber) || !int32Of(row, KindId, kindId)
                || size < std::numeric_limits<qint32>::min() || size > std::numeric_limits<quint32>::max()
                || stored == std::numeric_limits<qint32>::max()) {
                failure = Error::of(ErrorNumber::Overflow);
                continue;
            }
            const qint64 fileSize = size < 0 ? size + (qint64(1) << 32) : size;
            const auto* artistText = reinterpret_cast<const char*>(sqlite3_column_text(row, Artist));
            const int artistLength = sqlite3_column_bytes(row, Artist);
            const auto* albumText = reinterpret_cast<const char*>(sqlite3_column_text(row, Album));
            const int albumLength = sqlite3_column_bytes(row, Album);
            const auto* titleText = reinterpret_cast<const char*>(sqlite3_column_text(row, Title));
            const int titleLength = sqlite3_column_bytes(row, Title);
            const auto* locationText = reinterpret_cast<const char*>(sqlite3_column_text(row, Location));
            const int locationLength = sqlite3_column_bytes(row, Location);
            if (textLost(row, Artist, artistText) || textLost(row, Album, albumText)
                || textLost(row, Title, titleText) || textLost(row, Location, locationText)) {
                failure = sqliteError();
                continue;
            }

            // A row that repeats the previous row's exact artist (album) stays in its group.
            const bool sameArtist =
                repeatsPrevious(artistText, artistLength, previousArtist, previousArtistNull) && stored > 0;
            if (!sameArtist) {
                QString name = artistLength > 0 ? QString::fromUtf8(artistText, artistLength) : kUnknown;
                QString lower = name.toLower();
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
                    currentArtist = std::move(lower);
                    artists[a].Name = std::move(name);
                }
            }
            const bool sameAlbum =
                repeatsPrevious(albumText, albumLength, previousAlbum, previousAlbumNull) && stored > 0;
            if (!sameAlbum || currentAlbum.isEmpty()) {
                QString name = albumLength > 0 ? QString::fromUtf8(albumText, albumLength) : kUnknown;
                QString lower = name.toLower();
                if (lower != currentAlbum) {
                    if (!currentAlbum.isEmpty()) {
                        ++b;
                        t = 0;
                        artists[a].Albums.emplace_back();
                        artists[a].Albums[b].Tracks.resize(1);
                    }
                    currentAlbum = std::move(lower);
                    artists[a].Albums[b].Name = std::move(name);
                }
            }

            std::vector<TrackRecord>& tracks = artists[a].Albums[b].Tracks;
            if (t > 0)
                tracks.emplace_back();
            TrackRecord& track = tracks[t];
            track.Title = titleLength > 0 ? QString::fromUtf8(titleText, titleLength) : kUnknown;
            const auto kind = m_kindCodes.constFind(kindId);
            track.Kind = kind == m_kindCodes.constEnd() ? qint16(0) : *kind;  // no entry: empty kind text
            track.TrackNumber = trackNumber;
            track.FileSize = fileSize;
            track.Path = pathOf(locationText, locationLength);
            m_library.TotalSize += fileSize;
            ++t;
            ++stored;
        }
        if (rc != SQLITE_DONE && !failure)
            failure = sqliteError();  // a damaged page: the rows before it are kept

        m_host.setProgressMaximum(rows);
        qint64 shownPercent = -1;
        for (qint32 i = 0; i < stored; ++i) {
            ++m_library.TrackCount;
            m_host.setProgressValue(qMin<qint64>(m_library.TrackCount, rows));
            const qint64 percent = loadingPercent(m_library.TrackCount, rows);
            if (percent != shownPercent) {
                shownPercent = percent;
                showLoadingPercent(m_host, percent);
            }
        }
        return failure;
    }

    const QString& m_root;
    Library& m_library;
    ReaderHost& m_host;
    QString m_basePath;              // root + "/" + the base location + "/"
    QHash<qint64, qint16> m_kindCodes;  // kind id -> KindCode of its kind text
    QStringDecoder m_utf8{QStringDecoder::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    SqliteDatabase m_db;  // the statements live in the member functions and end before it
};

}  // namespace

void LoadSQLiteLibrary(const QString& root, Library& library, ReaderHost& host)
{
    beginLoading(library, host);
    library.TrackCount = 0;
    library.TotalSize = 0;

    Error error;
    {
        SQLiteLibraryReader reader(root, library, host);
        error = reader.read();
    }  // the statements are finalized and the databases closed before the box shows
    endLoading(library, host, error);
}

}  // namespace quillet
