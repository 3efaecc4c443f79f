// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace quillet::test {

/// One song of a SQLite library: an item row and its location row. A null QVariant writes NULL.
struct SqliteRow {
    QVariant title;
    QVariant artist;
    QVariant album;
    QVariant trackNumber = 0;
    QVariant fileSize = 0;
    QVariant location;  // under the base location, e.g. "F01/ABCD.m4a"
    QVariant kindId = 1;
    // The details; NULL unless set.
    QVariant year;
    QVariant discNumber;
    QVariant discCount;
    QVariant trackCount;
    QVariant totalTimeMs;
    QVariant isCompilation;
    QVariant albumArtist;
    QVariant composer;
    QVariant genreId;
    QVariant mediaKind;
    QVariant artworkCacheId;
    QVariant dateCreated;  // location.date_created, seconds from 2001-01-01
};

/// The item pid writeSqliteDatabases gives the row at `index` of SqliteLibrary::rows.
inline qint64 sqlitePid(qsizetype index)
{
    return 1000 + index;
}

/// One row of the container table (a playlist, the master playlist, a folder).
struct SqliteContainer {
    qint64 pid = 0;
    QVariant name;
    QVariant isHidden = 0;
    QVariant distinguishedKind = 0;
    QVariant nameOrder;
    QVariant smartCriteria;  // a QByteArray writes a BLOB
    QVariant smartIsFolder;
};

/// One row of item_to_container.
struct SqliteMembership {
    qint64 containerPid = 0;
    qint64 itemPid = 0;
    QVariant physicalOrder;
};

/// One row of Dynamic.itdb's item_stats.
struct SqliteStats {
    qint64 itemPid = 0;
    QVariant userRating;
    QVariant playCount;
    QVariant skipCount;
    QVariant datePlayed;  // seconds from 2001-01-01
};

/// A whole SQLite library as the tests describe it. The tables and columns are the ones an iPod
/// (and libgpod 0.8.3) writes, cut down to those the reader looks at: item, location_kind_map,
/// genre_map, container and item_to_container in Library.itdb, location and base_location in
/// Locations.itdb, item_stats in Dynamic.itdb (written only when `writeDynamic` is set).
struct SqliteLibrary {
    std::vector<std::pair<qint64, QString>> kinds = {{1, QStringLiteral("MPEG audio file")},
                                                     {2, QStringLiteral("MPEG-4 video file")}};
    QStringList baseLocations = {QStringLiteral("iPod_Control/Music")};
    std::vector<SqliteRow> rows;
    std::vector<std::pair<qint64, QString>> genres;
    std::vector<SqliteContainer> containers;
    std::vector<SqliteMembership> memberships;
    bool writeDynamic = false;
    std::vector<SqliteStats> stats;
    /// Statements run after the rows are in, to damage a database on purpose
    /// ("DROP TABLE location_kind_map", "ALTER TABLE item DROP COLUMN album", ...).
    QStringList librarySql;
    QStringList locationsSql;
    QStringList dynamicSql;
    /// Declares title, artist and album COLLATE NOCASE, so that case variants sort side by side
    /// in the order they were written.
    bool caseInsensitiveNames = false;
    /// Small pages and a VACUUM keep seed files for the fuzzer small.
    int pageSize = 4096;
};

/// Writes `library` as Library.itdb, Locations.itdb (and Dynamic.itdb) into `folder` (created
/// when missing).
/// Returns an empty string on success, else SQLite's message.
QString writeSqliteDatabases(const QString& folder, const SqliteLibrary& library);

/// The same, into the place an iPod keeps them: root + "/iPod_Control/iTunes/iTunes Library.itlp".
QString writeSqliteIpod(const QString& root, const SqliteLibrary& library);

/// The folder writeSqliteIpod writes into.
QString sqliteFolder(const QString& root);

}  // namespace quillet::test
