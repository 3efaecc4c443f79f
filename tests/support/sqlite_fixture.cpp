// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/sqlite_fixture.h"

#include "library/library_files.h"
#include "library/sqlite_handles.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <map>
#include <memory>

namespace quillet::test {

namespace {

class Writer {
  public:
    QString open(const QString& path, int pageSize)
    {
        QFile::remove(path);
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        m_db.reset(raw);
        if (rc != SQLITE_OK)
            return failure(path);
        m_path = path;
        return exec(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    }

    QString exec(const QString& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QStringLiteral("%1: %2: %3").arg(m_path, sql, QString::fromUtf8(message));
            sqlite3_free(message);
            return text;
        }
        return {};
    }

    QString execAll(const QStringList& statements)
    {
        for (const QString& sql : statements)
            if (QString error = exec(sql); !error.isEmpty())
                return error;
        return {};
    }

    /// Inserts one row of values through a prepared statement with `?` parameters, prepared
    /// once per statement text.
    QString insert(const QString& sql, const QVariantList& values)
    {
        auto cached = m_statements.find(sql);
        if (cached == m_statements.end()) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(m_db.get(), sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
                return failure(sql);
            cached = m_statements.emplace(sql, SqliteStatement(raw)).first;
        }
        sqlite3_stmt* statement = cached->second.get();
        sqlite3_reset(statement);
        int index = 1;
        for (const QVariant& value : values) {
            int rc = SQLITE_OK;
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, index);
            } else if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            } else if (value.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                                       SQLITE_TRANSIENT);
            } else if (value.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(statement, index, value.toDouble());
            } else {
                rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            }
            if (rc != SQLITE_OK)
                return failure(sql);
            ++index;
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            return failure(sql);
        return {};
    }

    /// Finalizes the cached statements, which DDL and VACUUM need gone.
    void finalizeStatements() { m_statements.clear(); }

  private:
    QString failure(const QString& what) const
    {
        return QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db.get())));
    }

    SqliteDatabase m_db;  // declared first: destroyed after the statements
    QString m_path;
    std::map<QString, SqliteStatement> m_statements;
};

QString writeLibraryItdb(const QString& path, const SqliteLibrary& library)
{
    Writer w;
    const QString names = library.caseInsensitiveNames ? QStringLiteral(" COLLATE NOCASE") : QString();
    QString error = w.open(path, library.pageSize);
    if (error.isEmpty())
        error = w.execAll({
            QStringLiteral("BEGIN"),
            QStringLiteral("CREATE TABLE item (pid INTEGER NOT NULL, media_kind INTEGER DEFAULT 0, "
                           "year INTEGER DEFAULT 0, is_compilation INTEGER, artwork_cache_id INTEGER DEFAULT 0, "
                           "total_time_ms REAL DEFAULT 0, track_number INTEGER DEFAULT 0, "
                           "track_count INTEGER DEFAULT 0, disc_number INTEGER DEFAULT 0, "
                           "disc_count INTEGER DEFAULT 0, genre_id INTEGER DEFAULT 0, "
                           "title TEXT%1, artist TEXT%1, album TEXT%1, album_artist TEXT, composer TEXT, "
                           "PRIMARY KEY (pid))")
                .arg(names),
            QStringLiteral("CREATE TABLE genre_map (id INTEGER NOT NULL, genre TEXT NOT NULL, "
                           "genre_order INTEGER DEFAULT 0, PRIMARY KEY (id), UNIQUE (genre))"),
            QStringLiteral("CREATE TABLE container (pid INTEGER NOT NULL, distinguished_kind INTEGER, "
                           "name TEXT, name_order INTEGER, parent_pid INTEGER, is_hidden INTEGER, "
                           "smart_is_folder INTEGER, smart_is_dynamic INTEGER, smart_criteria BLOB, "
                           "PRIMARY KEY (pid))"),
            QStringLiteral("CREATE TABLE item_to_container (item_pid INTEGER, container_pid INTEGER, "
                           "physical_order INTEGER, shuffle_order INTEGER)"),
            QStringLiteral("CREATE TABLE location_kind_map (id INTEGER NOT NULL, kind TEXT NOT NULL, "
                           "PRIMARY KEY (id), UNIQUE (kind))"),
        });
    for (const auto& [id, kind] : library.kinds)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO location_kind_map (id, kind) VALUES (?, ?)"), {id, kind});
    qint64 pid = 1000;
    for (const SqliteRow& row : library.rows)
        if (error.isEmpty())
            error =
                w.insert(QStringLiteral("INSERT INTO item (pid, track_number, title, artist, album, "
                                        "year, disc_number, disc_count, track_count, total_time_ms, "
                                        "is_compilation, album_artist, composer, genre_id, media_kind, "
                                        "artwork_cache_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {pid++, row.trackNumber, row.title, row.artist, row.album, row.year, row.discNumber,
                          row.discCount, row.trackCount, row.totalTimeMs, row.isCompilation, row.albumArtist,
                          row.composer, row.genreId, row.mediaKind, row.artworkCacheId});
    for (const auto& [id, genre] : library.genres)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO genre_map (id, genre) VALUES (?, ?)"), {id, genre});
    for (const SqliteContainer& c : library.containers)
        if (error.isEmpty())
            error = w.insert(
                QStringLiteral("INSERT INTO container (pid, name, is_hidden, distinguished_kind, "
                               "name_order, smart_criteria, smart_is_folder) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {c.pid, c.name, c.isHidden, c.distinguishedKind, c.nameOrder, c.smartCriteria, c.smartIsFolder});
    for (const SqliteMembership& m : library.memberships)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO item_to_container (item_pid, container_pid, physical_order) "
                                            "VALUES (?, ?, ?)"),
                             {m.itemPid, m.containerPid, m.physicalOrder});
    w.finalizeStatements();
    if (error.isEmpty())
        error = w.exec(QStringLiteral("COMMIT"));
    if (error.isEmpty())
        error = w.execAll(library.librarySql);
    if (error.isEmpty())
        error = w.exec(QStringLiteral("VACUUM"));
    return error;
}

QString writeLocationsItdb(const QString& path, const SqliteLibrary& library)
{
    Writer w;
    QString error = w.open(path, library.pageSize);
    if (error.isEmpty())
        error = w.execAll({
            QStringLiteral("BEGIN"),
            QStringLiteral("CREATE TABLE base_location (id INTEGER NOT NULL, path TEXT, PRIMARY KEY (id))"),
            QStringLiteral("CREATE TABLE location (item_pid INTEGER NOT NULL, sub_id INTEGER NOT NULL "
                           "DEFAULT 0, base_location_id INTEGER DEFAULT 0, location_type INTEGER, "
                           "location TEXT, extension INTEGER, kind_id INTEGER DEFAULT 0, "
                           "date_created INTEGER DEFAULT 0, file_size INTEGER DEFAULT 0, "
                           "PRIMARY KEY (item_pid, sub_id))"),
        });
    qint64 id = 1;
    for (const QString& base : library.baseLocations)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO base_location (id, path) VALUES (?, ?)"), {id++, base});
    qint64 pid = 1000;
    for (const SqliteRow& row : library.rows)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO location (item_pid, sub_id, base_location_id, "
                                            "location_type, location, kind_id, file_size, date_created) "
                                            "VALUES (?, 0, 1, 1162627398, ?, ?, ?, ?)"),
                             {pid++, row.location, row.kindId, row.fileSize, row.dateCreated});
    w.finalizeStatements();
    if (error.isEmpty())
        error = w.exec(QStringLiteral("COMMIT"));
    if (error.isEmpty())
        error = w.execAll(library.locationsSql);
    if (error.isEmpty())
        error = w.exec(QStringLiteral("VACUUM"));
    return error;
}

QString writeDynamicItdb(const QString& path, const SqliteLibrary& library)
{
    Writer w;
    QString error = w.open(path, library.pageSize);
    if (error.isEmpty())
        error = w.execAll({
            QStringLiteral("BEGIN"),
            QStringLiteral("CREATE TABLE item_stats (item_pid INTEGER NOT NULL, has_been_played INTEGER DEFAULT 0, "
                           "date_played INTEGER DEFAULT 0, play_count_user INTEGER DEFAULT 0, "
                           "skip_count_user INTEGER DEFAULT 0, user_rating INTEGER DEFAULT 0, "
                           "PRIMARY KEY (item_pid))"),
        });
    for (const SqliteStats& st : library.stats)
        if (error.isEmpty())
            error = w.insert(QStringLiteral("INSERT INTO item_stats (item_pid, date_played, play_count_user, "
                                            "skip_count_user, user_rating) VALUES (?, ?, ?, ?, ?)"),
                             {st.itemPid, st.datePlayed, st.playCount, st.skipCount, st.userRating});
    w.finalizeStatements();
    if (error.isEmpty())
        error = w.exec(QStringLiteral("COMMIT"));
    if (error.isEmpty())
        error = w.execAll(library.dynamicSql);
    if (error.isEmpty())
        error = w.exec(QStringLiteral("VACUUM"));
    return error;
}

}  // namespace

QString writeSqliteDatabases(const QString& folder, const SqliteLibrary& library)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    QString error = writeLibraryItdb(folder + QLatin1Char('/') + kLibraryItdb, library);
    if (error.isEmpty())
        error = writeLocationsItdb(folder + QLatin1Char('/') + kLocationsItdb, library);
    if (error.isEmpty() && library.writeDynamic)
        error = writeDynamicItdb(folder + QLatin1Char('/') + kDynamicItdb, library);
    return error;
}

QString sqliteFolder(const QString& root)
{
    return root + QLatin1Char('/') + kSQLiteFolderRelative;
}

QString writeSqliteIpod(const QString& root, const SqliteLibrary& library)
{
    return writeSqliteDatabases(sqliteFolder(root), library);
}

}  // namespace quillet::test
