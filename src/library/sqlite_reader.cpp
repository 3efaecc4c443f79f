// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/sqlite_reader.h"

#include "library/device_path.h"
#include "library/error.h"
#include "library/group_index.h"
#include "library/library_files.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/reader_host.h"
#include "library/regular_file.h"
#include "library/sqlite_file_check.h"
#include "library/sqlite_handles.h"
#include "library/sqlite_private_copy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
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
    "location.location, location.kind_id%1 From location Inner Join item On location.item_pid = "
    "item.pid Order By item.artist, item.album";
// The track query's columns, in the order of its select list: the tree's, then the details'.
enum TrackColumn : int {
    Title,
    Artist,
    Album,
    TrackNumber,
    FileSize,
    Location,
    KindId,
    Pid,
    Year,
    DiscNumber,
    DiscCount,
    TrackCount,
    DurationMs,
    Compilation,
    AlbumArtist,
    Composer,
    GenreId,
    MediaKind,
    ArtworkCacheId,
    DateCreated,
};
// The detail columns spliced into the track query's select list (%1), from Pid on. Databases
// written by other tools may lack any of them: a missing one is selected as NULL.
struct DetailColumn {
    const char* table;
    const char* column;
};
constexpr DetailColumn kDetailColumns[] = {
    {"item", "pid"},
    {"item", "year"},
    {"item", "disc_number"},
    {"item", "disc_count"},
    {"item", "track_count"},
    {"item", "total_time_ms"},
    {"item", "is_compilation"},
    {"item", "album_artist"},
    {"item", "composer"},
    {"item", "genre_id"},
    {"item", "media_kind"},
    {"item", "artwork_cache_id"},
    {"location", "date_created"},
};
static_assert(std::size(kDetailColumns) == DateCreated - Pid + 1);

// container.distinguished_kind of the podcasts list.
constexpr qint64 kPodcastsKind = 11;

// SQLite libraries count seconds from 2001-01-01 00:00 UTC.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;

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
    return QByteArrayLiteral("file://") + local.toPercentEncoding("/") + QByteArrayLiteral("?mode=ro&immutable=1");
}

/// "file:" URI of a private copy: opened normally, so that SQLite recovers it.
QByteArray privateCopyUri(const QString& path)
{
    const QByteArray local = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return QByteArrayLiteral("file://") + local.toPercentEncoding("/");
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
        const Error error = readContents();
        // A damaged file explains whatever else went wrong; the tracks read stay either way.
        if (!m_damage && isDamage(error))
            findDamagedLibrary();
        return m_damage ? m_damage : error;
    }

  private:
    /// Whether SQLite's `error` says that a file is damaged or is no database at all.
    static bool isDamage(const Error& error) { return error.number == SQLITE_CORRUPT || error.number == SQLITE_NOTADB; }

    /// After a damaged page met while reading: the attached files passed SQLite's check when
    /// they were opened, so the library file, which is not checked up front (see quickCheck), is
    /// checked now; when it is the damaged one, the damage names it.
    void findDamagedLibrary() { quickCheck(m_libraryPath, "main"); }

    /// `error`, met opening or attaching the database file at `path`, as the message that the
    /// iPod's database could not be read, naming that file.
    static Error unreadable(const Error& error, const QString& path)
    {
        QString reason = error.description;
        reason.remove(QStringLiteral(": ") + path);  // "unable to open database: PATH"
        return unreadableDatabase(error.number, path, reason);
    }

    Error readContents()
    {
        if (Error error = readKindNames())
            return error;
        if (Error error = readBasePath())
            return error;
        if (Error error = readGenres())
            return error;
        if (Error error = readTracks())
            return error;
        indexPids();
        readStats();
        return readPlaylists();
    }

    Error sqliteError() const
    {
        QString message = QString::fromUtf8(sqlite3_errmsg(m_db.get()));
        // SQLite names a file it cannot open by the URI it was given; the user knows the file by
        // its path on the iPod.
        for (const auto& [uri, path] : m_uriPaths)
            message.replace(QString::fromUtf8(uri), path);
        return Error::of(sqlite3_errcode(m_db.get()), message);
    }

    /// The URI that opens `path`, remembered so that SQLite's messages can name `shownPath`.
    QByteArray uriOf(const QString& path, const QString& shownPath, bool inPlace)
    {
        QByteArray uri = inPlace ? readOnlyUri(path) : privateCopyUri(path);
        m_uriPaths.emplace_back(uri, shownPath);
        return uri;
    }

    /// Attaches the database file at `uri` under `schema`; the file name travels as a bound
    /// value, never spliced into the statement.
    Error attach(const QByteArray& uri, const char* schema)
    {
        SqliteStatement statement;
        if (Error error = prepare(QByteArrayLiteral("ATTACH DATABASE ?1 AS ") + schema, statement))
            return error;
        if (sqlite3_bind_text(statement.get(), 1, uri.constData(), static_cast<int>(uri.size()), SQLITE_TRANSIENT)
            != SQLITE_OK)
            return sqliteError();
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            return sqliteError();
        return {};
    }

    /// The lower-cased column names of `table` (looked up in every attached database, as an
    /// unqualified name in a query is); empty when there is no such table.
    QSet<QByteArray> columnsOf(const char* table, const char* schema = nullptr)
    {
        QSet<QByteArray> columns;
        SqliteStatement statement;
        const QByteArray sql = schema ? QByteArrayLiteral("Select lower(name) From pragma_table_info(?1, ?2)")
                                      : QByteArrayLiteral("Select lower(name) From pragma_table_info(?1)");
        if (prepare(sql, statement))
            return columns;
        sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
        if (schema)
            sqlite3_bind_text(statement.get(), 2, schema, -1, SQLITE_STATIC);
        while (sqlite3_step(statement.get()) == SQLITE_ROW)
            if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)))
                columns.insert(QByteArray(name));
        return columns;
    }

    /// `column` when `columns` has it, else NULL: a select-list entry for an optional column.
    static QByteArray optionalColumn(const QSet<QByteArray>& columns, const char* qualifier, const char* column)
    {
        if (!columns.contains(QByteArray(column)))
            return QByteArrayLiteral("NULL");
        return QByteArray(qualifier) + '.' + column;
    }

    Error prepare(const QByteArray& sql, SqliteStatement& statement)
    {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(m_db.get(), sql.constData(), static_cast<int>(sql.size()), &raw, nullptr);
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
        const std::optional<QString> dynamicPath = locateOnDevice(m_root, folder + kDynamicItdb);
        if (!libraryPath || !locationsPath || !dynamicPath)
            return Error::of(ErrorNumber::PathNotFound);
        m_libraryPath = *libraryPath;
        // SQLite opens its files with a plain open(), which a FIFO in a database's place would
        // hold for ever: only regular files are handed to it. A missing one is left to SQLite,
        // whose message names it. Dynamic.itdb is optional: anything but a regular file is none.
        for (const QString& path : {*libraryPath, *locationsPath}) {
            RegularFile file;
            if (Error error = file.open(path); error && error.number != ErrorNumber::FileNotFound)
                return Error::of(error.number, QStringLiteral("%1: %2").arg(error.description, path));
        }
        const bool haveDynamic = !RegularFile().open(*dynamicPath);

        // A library left in the middle of a write is read from a private copy, where SQLite may
        // roll the journal back or apply the log; otherwise in place, read-only and immutable.
        QStringList files = {*libraryPath, *locationsPath};
        if (haveDynamic)
            files << *dynamicPath;
        const bool inPlace = !SqlitePrivateCopy::needed(files);
        if (inPlace) {
            for (const QString& path : files)
                checkLength(path);
        } else if (Error error = m_copy.make(files, m_root)) {
            return error;
        }
        if (Error error = openAndAttach(*libraryPath, *locationsPath, haveDynamic ? *dynamicPath : QString(), inPlace))
            return m_damage ? m_damage : error;  // a file cut inside its header is no database to SQLite

        // Attaching read every schema, which rolled a hot journal of a private copy back: the
        // copies now are what SQLite reads, and are looked at only now (a half-written file
        // may well be shorter than its header says until then).
        if (!inPlace)
            for (const QString& path : files)
                checkLength(path);
        quickCheck(*locationsPath, "main2");
        if (m_haveStats)
            quickCheck(*dynamicPath, "dynamic");
        return {};
    }

    /// Opens the library (its copy, unless `inPlace`) and attaches the locations and, when
    /// `dynamicPath` is not empty, the play counts.
    Error openAndAttach(const QString& libraryPath, const QString& locationsPath, const QString& dynamicPath,
                        bool inPlace)
    {
        sqlite3* raw = nullptr;
        const QByteArray libraryUri = uriOf(m_copy.pathOf(libraryPath), libraryPath, inPlace);
        const int flags =
            (inPlace ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(libraryUri.constData(), &raw, flags, nullptr);
        m_db.reset(raw);
        if (!m_db)
            return Error::of(SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
        if (rc != SQLITE_OK)
            return unreadable(sqliteError(), libraryPath);

        // The files come from a device, not from us: no views (a recursive one would never end),
        // no functions with side effects called from the schema, no writes to the schema.
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(m_db.get(), SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        sqlite3_limit(m_db.get(), SQLITE_LIMIT_ATTACHED, 2);

        // The library's own schema is read before another file is attached: attaching reads every
        // schema, and would blame the file attached for a library that is no database or whose
        // schema is damaged.
        if (Error error = readSchema("main"))
            return unreadable(error, libraryPath);
        if (Error error = attach(uriOf(m_copy.pathOf(locationsPath), locationsPath, inPlace), "main2"))
            return unreadable(error, locationsPath);
        // The play counts and ratings are optional: an iPod without Dynamic.itdb still lists.
        if (!dynamicPath.isEmpty())
            m_haveStats = !attach(uriOf(m_copy.pathOf(dynamicPath), dynamicPath, inPlace), "dynamic");
        return {};
    }

    /// Reads the schema of the open or attached file `schema`, every page of its table of tables.
    Error readSchema(const char* schema)
    {
        SqliteStatement statement;
        const QByteArray sql = QByteArrayLiteral("Select count(*) From ") + schema + ".sqlite_master";
        if (Error error = prepare(sql, statement))
            return error;
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return sqliteError();
        return {};
    }

    /// Compares the length of the database file SQLite reads for `original` with its header's,
    /// keeping the first damage found for the end of the load: a cut file is still read, and
    /// the tracks it gives are kept.
    void checkLength(const QString& original)
    {
        if (m_damage)
            return;
        RegularFile file;
        if (Error error = file.open(m_copy.pathOf(original)))
            return;  // missing: SQLite says so when it opens the file
        m_damage = checkSqliteFileLength(file, original);
    }

    /// SQLite's quick check of every page of the attached file `schema` (opened for
    /// `original`), keeping its first complaint as the damage of the load. Only the attached
    /// files are checked: the load reads nearly all of Locations.itdb and Dynamic.itdb anyway,
    /// but only part of Library.itdb, several times larger, whose check would add a third to
    /// the load's time (and, from a slow device, its unread pages).
    void quickCheck(const QString& original, const char* schema)
    {
        if (m_damage)
            return;
        SqliteStatement check;
        if (Error error = prepare(QByteArrayLiteral("PRAGMA ") + schema + ".quick_check(1)", check)) {
            m_damage = error;
            return;
        }
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            m_damage = sqliteError();
            if (!m_damage.description.contains(original))
                m_damage.description += QStringLiteral(": ") + original;
            return;
        }
        // SQLite's verdict may take several lines; the message stays on one.
        const QString verdict = textOf(check.get(), 0).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (verdict != QLatin1String("ok"))
            m_damage = Error::of(
                SQLITE_CORRUPT,
                QStringLiteral("%1: %2: %3").arg(QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)), original, verdict));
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
            if (!m_kindCodes.contains(id)) {
                const QString kind = textOf(query.get(), 1);
                m_kindCodes.insert(id, KindCode(kind));
                m_kindNames.insert(id, kind);
            }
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
        m_paths.emplace(m_basePath);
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

    /// BasePath followed by the location column, the location decoded once into a buffer kept
    /// from track to track and packed beside the other tracks' places.
    TrackPath pathOf(const char* bytes, qsizetype length)
    {
        if (!bytes || length == 0)
            return m_paths->rootOnly();
        // UTF-8 never needs more UTF-16 code units than it has bytes.
        if (m_location.size() < length)
            m_location.resize(length);
        QChar* begin = m_location.data();
        const QChar* end = m_utf8.appendToBuffer(begin, QByteArrayView(bytes, length));
        return m_paths->make(reinterpret_cast<const char16_t*>(begin), end - begin);
    }

    /// The text of a column that SQLite could not hand out for want of memory (a NULL pointer
    /// for a value that is not NULL).
    static bool textLost(sqlite3_stmt* statement, int column, const void* text)
    {
        return !text && sqlite3_column_type(statement, column) != SQLITE_NULL;
    }

    Error readGenres()
    {
        const QSet<QByteArray> columns = columnsOf("genre_map");
        if (!columns.contains("id") || !columns.contains("genre"))
            return {};  // a library without genres
        SqliteStatement query;
        if (Error error = prepare("Select id, genre From genre_map", query))
            return error;
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW)
            m_genres.insert(sqlite3_column_int64(query.get(), 0), m_texts.get(textOf(query.get(), 1)));
        if (rc != SQLITE_DONE)
            return sqliteError();
        return {};
    }

    /// The tracks loaded, as (item pid, DetailIndex) sorted by pid: how item_stats and the
    /// playlists, which name items by pid, find them. A sorted array rather than a hash: it is
    /// built and searched with a fraction of the cache misses.
    void indexPids()
    {
        m_pidIndex.reserve(m_pids.size());
        for (size_t i = 0; i < m_pids.size(); ++i)
            m_pidIndex.emplace_back(m_pids[i], static_cast<qint32>(i));
        // Stable: an item with several locations is found as its first track.
        std::stable_sort(m_pidIndex.begin(), m_pidIndex.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        m_pids = {};
    }

    /// The DetailIndex of the first track of item `pid`, or -1 when none was loaded.
    qint32 detailIndexOfPid(qint64 pid) const
    {
        const auto it = std::lower_bound(m_pidIndex.begin(), m_pidIndex.end(), pid,
                                         [](const auto& entry, qint64 value) { return entry.first < value; });
        return it != m_pidIndex.end() && it->first == pid ? it->second : -1;
    }

    /// Adds the play counts and ratings of Dynamic.itdb's item_stats to the tracks' details.
    /// They are extras: when Dynamic.itdb is missing or damaged the tracks simply have none.
    void readStats()
    {
        if (!m_haveStats || m_pidIndex.empty())
            return;
        const QSet<QByteArray> columns = columnsOf("item_stats", "dynamic");
        if (!columns.contains("item_pid"))
            return;
        const QByteArray sql =
            "Select item_pid, " + optionalColumn(columns, "s", "user_rating") + ", "
            + optionalColumn(columns, "s", "play_count_user") + ", " + optionalColumn(columns, "s", "skip_count_user")
            + ", " + optionalColumn(columns, "s", "date_played") + " From dynamic.item_stats As s Order By item_pid";
        SqliteStatement query;
        if (prepare(sql, query))
            return;
        sqlite3_stmt* row = query.get();
        // Both sides in pid order: one merging walk, every track that shares the pid gets it.
        auto next = m_pidIndex.cbegin();
        while (next != m_pidIndex.cend() && sqlite3_step(row) == SQLITE_ROW) {
            const qint64 pid = sqlite3_column_int64(row, 0);
            while (next != m_pidIndex.cend() && next->first < pid)
                ++next;
            for (; next != m_pidIndex.cend() && next->first == pid; ++next) {
                TrackDetails& d = m_library.Details[static_cast<size_t>(next->second)];
                if (const std::optional<qint64> rating = integerOf(row, 1); rating && *rating > 0 && *rating <= 100)
                    d.Rating = static_cast<qint32>((*rating + 10) / 20);  // stored as stars x 20
                d.PlayCount = countOf(row, 2);
                d.SkipCount = countOf(row, 3);
                d.LastPlayed = dateOf(row, 4);
            }
        }
    }

    /// An integer column's value; nothing for NULL or a value that is no number.
    static std::optional<qint64> integerOf(sqlite3_stmt* statement, int column)
    {
        const int type = sqlite3_column_type(statement, column);
        if (type == SQLITE_INTEGER)
            return sqlite3_column_int64(statement, column);
        if (type == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(statement, column);
            if (value >= -9.0e15 && value <= 9.0e15)  // also false for NaN
                return static_cast<qint64>(value);
        }
        return std::nullopt;
    }

    /// A positive 32-bit number (year, disc, track count); 0, NULL and anything out of range
    /// are unset. One call into SQLite: NULL and text that is no number read as 0.
    static std::optional<qint32> positiveOf(sqlite3_stmt* statement, int column)
    {
        const qint64 value = sqlite3_column_int64(statement, column);
        if (value <= 0 || value > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(value);
    }

    /// A count: 0 is a count like any other; negative or oversized values are unset.
    static std::optional<quint32> countOf(sqlite3_stmt* statement, int column)
    {
        const std::optional<qint64> value = integerOf(statement, column);
        if (!value || *value < 0 || *value > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return static_cast<quint32>(*value);
    }

    /// A date counted from 2001 as seconds since 1970; 0, NULL and dates before 1970 (libgpod
    /// writes the 1970 zero, -978307200, for "never") are unset.
    static std::optional<qint64> dateOf(sqlite3_stmt* statement, int column)
    {
        const qint64 value = sqlite3_column_int64(statement, column);
        constexpr qint64 kLatest = qint64(1) << 40;  // far past any real date, far from overflow
        if (value == 0 || value <= -kSecondsFrom1970To2001 || value > kLatest)
            return std::nullopt;
        return value + kSecondsFrom1970To2001;
    }

    /// The detail columns of the track query, NULL where the database lacks the column.
    QByteArray detailSelectList()
    {
        const QSet<QByteArray> itemColumns = columnsOf("item");
        const QSet<QByteArray> locationColumns = columnsOf("location");
        QByteArray list;
        for (const DetailColumn& c : kDetailColumns)
            list +=
                ", "
                + optionalColumn(std::strcmp(c.table, "item") == 0 ? itemColumns : locationColumns, c.table, c.column);
        return list;
    }

    /// The details of the current row of the track query (the play counts and ratings come later).
    TrackDetails detailsOf(sqlite3_stmt* row)
    {
        TrackDetails d;
        d.Year = positiveOf(row, Year);
        d.DiscNumber = positiveOf(row, DiscNumber);
        d.DiscCount = positiveOf(row, DiscCount);
        d.TrackCount = positiveOf(row, TrackCount);
        if (const qint64 ms = sqlite3_column_int64(row, DurationMs); ms > 0)
            d.DurationMs = ms;
        if (sqlite3_column_type(row, Compilation) != SQLITE_NULL)
            d.Compilation = sqlite3_column_int64(row, Compilation) != 0;
        d.AlbumArtist = m_texts.get(textOf(row, AlbumArtist));
        d.Composer = m_texts.get(textOf(row, Composer));
        if (const qint64 genre = sqlite3_column_int64(row, GenreId); genre != 0)
            d.Genre = m_genres.value(genre);
        if (sqlite3_column_type(row, MediaKind) != SQLITE_NULL)
            if (const qint64 kind = sqlite3_column_int64(row, MediaKind);
                kind >= 0 && kind <= std::numeric_limits<quint32>::max())
                d.MediaType = static_cast<quint32>(kind);
        if (const qint64 artwork = sqlite3_column_int64(row, ArtworkCacheId);
            artwork > 0 && artwork <= std::numeric_limits<quint32>::max())
            d.ArtworkId = static_cast<quint32>(artwork);
        d.DateAdded = dateOf(row, DateCreated);
        return d;
    }

    Error readTracks()
    {
        SqliteStatement query;
        if (Error error = prepare(QByteArray(kTrackQuery).replace("%1", detailSelectList()), query))
            return error;

        ArtistList& artists = m_library.Artists;
        artists.clear();
        size_t a = 0;
        size_t b = 0;
        // Every spelling of one name is one group, wherever SQLite's order puts it (binary order
        // sorts "ABBEY" between "ABBA" and "Abba").
        GroupIndex groups(artists, false);
        QByteArray previousArtist;
        QByteArray previousAlbum;
        bool previousArtistNull = false;
        bool previousAlbumNull = false;
        SharedText ownArtist;  // the current row's own artist where its group is named otherwise
        SharedText ownAlbum;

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
            if (textLost(row, Artist, artistText) || textLost(row, Album, albumText) || textLost(row, Title, titleText)
                || textLost(row, Location, locationText)) {
                failure = sqliteError();
                continue;
            }

            // A row that repeats the previous row's exact artist (album) stays in its group, and
            // keeps the previous row's own spelling. A group takes the name of its first row; a
            // row spelled otherwise keeps its own spelling (Library::OwnSpellings).
            const bool sameArtist =
                repeatsPrevious(artistText, artistLength, previousArtist, previousArtistNull) && stored > 0;
            if (!sameArtist) {
                const QString name = artistLength > 0 ? QString::fromUtf8(artistText, artistLength) : kUnknown;
                bool made = false;
                a = groups.artistOf(name, &made);
                ownArtist = made || name == artists[a].Name ? SharedText() : m_texts.get(name);
            }
            // The album is looked up again whenever the artist's spelling changed: its group may
            // be another artist's, or one met rows before.
            const bool sameAlbum =
                repeatsPrevious(albumText, albumLength, previousAlbum, previousAlbumNull) && stored > 0;
            if (!sameAlbum || !sameArtist) {
                const QString name = albumLength > 0 ? QString::fromUtf8(albumText, albumLength) : kUnknown;
                bool made = false;
                b = groups.albumOf(a, name, &made);
                ownAlbum = made || name == artists[a].Albums[b].Name ? SharedText() : m_texts.get(name);
            }

            TrackRecord& track = artists[a].Albums[b].Tracks.emplace_back();
            track.Title = titleLength > 0 ? QString::fromUtf8(titleText, titleLength) : kUnknown;
            track.TrackNumber = trackNumber;
            track.FileSize = fileSize;
            track.Path = pathOf(locationText, locationLength);
            const qint64 pid = sqlite3_column_int64(row, Pid);
            TrackDetails& details = m_library.Details.emplace_back(detailsOf(row));
            if (!ownArtist.isEmpty() || !ownAlbum.isEmpty())
                m_library.OwnSpellings.push_back({stored, ownArtist, ownAlbum});
            // A kind text in another language gives 0: the media kind or the extension decides.
            const auto kind = m_kindCodes.constFind(kindId);
            track.Kind = kind == m_kindCodes.constEnd() ? qint16(0) : *kind;  // no entry: empty kind text
            if (track.Kind == 0)
                track.Kind = ResolveKind(m_kindNames.value(kindId), details.MediaType, track.Path.toString());
            track.DetailIndex = stored;
            m_pids.push_back(pid);
            m_library.TotalSize += fileSize;
            ++stored;
        }
        if (rc != SQLITE_DONE && !failure)
            failure = sqliteError();  // a damaged page: the rows before it are kept
        if (stored == 0) {
            // Without a row the tree keeps one empty artist, album and track, as it always has.
            artists.assign(1, ArtistRecord{});
            artists[0].Albums.resize(1);
            artists[0].Albums[0].Tracks.resize(1);
        }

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

    /// The user playlists: containers in the order the iPod shows them (name_order), without the
    /// master playlist (the whole library), the device's other hidden lists and folders; their
    /// items in physical order as references to the loaded tracks. An item whose track was not
    /// loaded is dropped; a track listed twice stays twice.
    Error readPlaylists()
    {
        const QSet<QByteArray> containers = columnsOf("container");
        const QSet<QByteArray> members = columnsOf("item_to_container");
        if (!containers.contains("pid") || !members.contains("item_pid") || !members.contains("container_pid"))
            return {};  // a library without playlists

        const QByteArray containerSql =
            "Select pid, " + optionalColumn(containers, "container", "name") + ", "
            + optionalColumn(containers, "container", "is_hidden") + ", "
            + optionalColumn(containers, "container", "distinguished_kind") + ", "
            + optionalColumn(containers, "container", "smart_criteria") + ", "
            + optionalColumn(containers, "container", "smart_is_dynamic") + ", "
            + optionalColumn(containers, "container", "smart_is_folder") + " From container"
            + (containers.contains("name_order") ? " Order By name_order Is Null, name_order, pid" : " Order By pid");
        SqliteStatement query;
        if (Error error = prepare(containerSql, query))
            return error;
        QHash<qint64, size_t> playlistOfPid;
        sqlite3_stmt* row = query.get();
        int rc;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            const bool hidden = integerOf(row, 2).value_or(0) != 0;
            const bool podcast = integerOf(row, 3).value_or(0) == kPodcastsKind;
            const bool folder = integerOf(row, 6).value_or(0) != 0;
            // The master playlist is hidden; so are lists the device keeps for itself, except
            // the podcasts, which the iPod shows as a playlist of its own.
            if ((hidden && !podcast) || folder)
                continue;
            const qint64 pid = sqlite3_column_int64(row, 0);
            if (playlistOfPid.contains(pid))
                continue;
            PlaylistRecord playlist;
            playlist.Name = textOf(row, 1);
            playlist.Podcast = podcast;
            playlist.Smart = sqlite3_column_bytes(row, 4) > 0 || integerOf(row, 5).value_or(0) != 0;
            playlistOfPid.insert(pid, m_library.Playlists.size());
            m_library.Playlists.push_back(std::move(playlist));
        }
        if (rc != SQLITE_DONE)
            return sqliteError();
        if (m_library.Playlists.empty())
            return {};

        // The items are read in the table's own order and put in physical order per playlist
        // here: sorting in SQL would sort the master playlist's row for every track as well.
        const QByteArray memberSql = "Select container_pid, item_pid, "
                                     + optionalColumn(members, "item_to_container", "physical_order")
                                     + " From item_to_container";
        if (Error error = prepare(memberSql, query))
            return error;
        std::vector<std::vector<std::pair<qint64, qint32>>> items(m_library.Playlists.size());  // (order, track)
        row = query.get();
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            const auto playlist = playlistOfPid.constFind(sqlite3_column_int64(row, 0));
            if (playlist == playlistOfPid.constEnd())
                continue;  // the master's items, or a list that is not shown
            const qint32 track = detailIndexOfPid(sqlite3_column_int64(row, 1));
            if (track < 0)
                continue;  // names a track that was not loaded
            items[*playlist].emplace_back(sqlite3_column_int64(row, 2), track);
        }
        if (rc != SQLITE_DONE)
            return sqliteError();
        for (size_t i = 0; i < items.size(); ++i) {
            std::stable_sort(items[i].begin(), items[i].end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            std::vector<qint32>& tracks = m_library.Playlists[i].Tracks;
            tracks.reserve(items[i].size());
            for (const auto& item : items[i])
                tracks.push_back(item.second);
        }
        return {};
    }

    const QString& m_root;
    QString m_libraryPath;  // Library.itdb on the iPod, once found
    Library& m_library;
    ReaderHost& m_host;
    QString m_basePath;                                      // root + "/" + the base location + "/"
    std::optional<TrackPathMaker> m_paths;                   // the tracks' paths, all beginning with m_basePath
    QString m_location;                                      // the current row's location, decoded
    QHash<qint64, qint16> m_kindCodes;                       // kind id -> KindCode of its kind text
    QHash<qint64, QString> m_kindNames;                      // kind id -> its kind text
    QHash<qint64, SharedText> m_genres;                      // genre_map id -> genre
    SharedTextPool m_texts;                                  // the detail texts: one copy of each
    std::vector<qint64> m_pids;                              // item pid of each track, by DetailIndex, while loading
    std::vector<std::pair<qint64, qint32>> m_pidIndex;       // (item pid, DetailIndex) by pid
    bool m_haveStats = false;                                // Dynamic.itdb is attached as "dynamic"
    std::vector<std::pair<QByteArray, QString>> m_uriPaths;  // URIs opened -> the paths shown
    SqlitePrivateCopy m_copy;                                // the library's private copy, when one is needed
    Error m_damage;                                          // the first damaged file found, told at the end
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
    library.Details.clear();
    library.Playlists.clear();
    library.OwnSpellings.clear();

    Error error;
    {
        SQLiteLibraryReader reader(root, library, host);
        error = reader.read();
    }  // the statements are finalized and the databases closed before the box shows
    endLoading(library, host, error);
}

}  // namespace quillet
