// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What quillet-cli says when an iPod's database is not a database: a file of random bytes says
// that the iPod's database could not be read, and names the file; a damaged SQLite file is named
// itself, never a healthy file beside it.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/itunesdb_writer.h"
#include "support/sqlite_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace quillet {
namespace {

using test::CliRun;
using test::runQuilletCli;

using test::randomBytes;

// The fixture is written with this page size and withPageOverwritten() computes offsets from it,
// so both have to use the same constant or the damage would land elsewhere.
constexpr int kPage = 1024;

/// 300 songs in 1 KiB pages, so that the track table spans many pages.
test::SqliteLibrary songLibrary()
{
    test::SqliteLibrary lib;
    lib.pageSize = kPage;
    // The remainders give 7 artists and 23 albums, so names repeat while titles and files stay
    // unique. Song 7 is stored as F02/SONG7.mp3, since 7 % 5 is 2, padded to two digits.
    for (int i = 0; i < 300; ++i) {
        test::SqliteRow row;
        row.title = QStringLiteral("Song %1 with a title long enough to fill the pages").arg(i);
        row.artist = QStringLiteral("Artist %1").arg(i % 7);
        row.album = QStringLiteral("Album %1").arg(i % 23);
        row.trackNumber = i + 1;
        row.fileSize = 1000 + i;
        row.location = QStringLiteral("F%1/SONG%2.mp3").arg(i % 5, 2, 10, QLatin1Char('0')).arg(i);
        lib.rows.push_back(row);
    }
    return lib;
}

/// The first page of table `table`'s tree in the SQLite file at `path`.
qint64 rootPageOf(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    // Opened for reading only, so that looking up the page does not change the file that is about
    // to be damaged.
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // SQLite keeps one row for each table in sqlite_master, with the number of the page at which
    // the table's tree begins.
    EXPECT_EQ(sqlite3_prepare_v2(db, "Select rootpage From sqlite_master Where type = 'table' And name = ?1", -1,
                                 &query, nullptr),
              SQLITE_OK);
    // With SQLITE_STATIC, SQLite keeps the pointer and makes no copy, so the name has to live
    // until the statement is finalized.
    sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
    // Pages are counted from 1, so 0 can stand for a table that was not found.
    const qint64 page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : 0;
    // The statement goes first: sqlite3_close() refuses to close a connection that still has one
    // open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

/// `bytes` with page `page` (counted from 1) overwritten with `fill`, from byte `from` of it.
QByteArray withPageOverwritten(QByteArray bytes, qint64 page, qsizetype from = 0)
{
    // Page 1 from byte 100 gives offset 100 and 924 bytes; page 3 from byte 0 gives offset 2048
    // and the full 1024 bytes.
    const qsizetype at = static_cast<qsizetype>((page - 1) * kPage) + from;
    EXPECT_LE(at + kPage - from, bytes.size());
    // As many bytes go in as come out, so the file keeps its size and later pages their places.
    // The page number is the seed, so each run makes the same damage.
    bytes.replace(at, kPage - from, randomBytes(kPage - from, static_cast<quint32>(page)));
    return bytes;
}

TEST(CliLoadMessages, ADatabaseOfRandomBytesCouldNotBeReadAndIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "iTunesCDB" : "iTunesDB");
        const QString root = dir.filePath(compressed ? QStringLiteral("nano") : QStringLiteral("classic"));
        const QString folder = root + QStringLiteral("/iPod_Control/iTunes/");
        const QString database = folder + (compressed ? QStringLiteral("iTunesCDB") : QStringLiteral("iTunesDB"));
        // The fixed seed makes the bytes the same on each run, so the exact message expected below
        // cannot vary with them.
        test::writeFile(database, randomBytes(64 * 1024, 20));
        // The compressed database is tested with a zero-byte iTunesDB beside it, and the message
        // must still name the compressed one.
        if (compressed)
            test::writeFile(folder + QStringLiteral("iTunesDB"), QByteArray());

        const CliRun run = runQuilletCli({QStringLiteral("list"), root});
        EXPECT_EQ(run.status, 3) << run.err.constData();
        // The whole text is compared, so it also fixes the order: the folder given by the user,
        // the general statement, the file at fault and the reason.
        EXPECT_EQ(run.err, "quillet-cli: " + QFile::encodeName(root)
                               + ": Error 13: The iPod's database could not be read. " + QFile::encodeName(database)
                               + ": does not begin with a database header (mhbd)\nNo music found.\n");
        EXPECT_EQ(run.out, QByteArray());
    }
}

TEST(CliLoadMessages, ADamagedSqliteFileIsTheOneNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("ipod"));
    const QString library = test::sqliteFolder(root) + QStringLiteral("/Library.itdb");
    const QString locations = test::sqliteFolder(root) + QStringLiteral("/Locations.itdb");

    const struct {
        const char* name;
        bool damagesLibrary;  // else Locations.itdb
        // The path is passed along with the bytes because finding a table's page means opening the
        // file with SQLite, which works only while it is still whole.
        std::function<QByteArray(const QByteArray& whole, const QString& path)> damage;
        bool unreadable;  // nothing of it could be read: the message says so
    } cases[] = {
        {"Library.itdb of random bytes", true,
         [](const QByteArray& f, const QString&) { return randomBytes(f.size(), 1); }, true},
        {"Library.itdb with its table of tables damaged", true,
         [](const QByteArray& f, const QString&) { return withPageOverwritten(f, 1, 100); }, true},
        {"Library.itdb with its track table damaged", true,
         [](const QByteArray& f, const QString& path) { return withPageOverwritten(f, rootPageOf(path, "item")); },
         false},
        {"Locations.itdb of random bytes", false,
         [](const QByteArray& f, const QString&) { return randomBytes(f.size(), 2); }, true},
        {"Locations.itdb with its table of tables damaged", false,
         [](const QByteArray& f, const QString&) { return withPageOverwritten(f, 1, 100); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new iPod, so damage from one case cannot add to that of the
        // next.
        QDir(root).removeRecursively();
        ASSERT_EQ(test::writeSqliteIpod(root, songLibrary()), QString());
        const QString damaged = c.damagesLibrary ? library : locations;
        const QString healthy = c.damagesLibrary ? locations : library;
        const QByteArray whole = test::readFile(damaged);
        // The damage function runs before writeFile() opens the file, so it still finds the intact
        // one at that path.
        test::writeFile(damaged, c.damage(whole, damaged));

        const CliRun run = runQuilletCli({QStringLiteral("list"), root});
        // All cases end with 3, including the one where only the track table is damaged: no song
        // could be loaded there either.
        EXPECT_EQ(run.status, 3) << run.err.constData();
        const QByteArray prefix = "quillet-cli: " + QFile::encodeName(root) + ": Error ";
        EXPECT_TRUE(run.err.startsWith(prefix)) << run.err.constData();
        EXPECT_TRUE(run.err.contains(QFile::encodeName(damaged))) << run.err.constData();
        // The two file names differ, so finding the healthy one anywhere in the text would mean
        // that the wrong file was blamed.
        EXPECT_FALSE(run.err.contains(QFile::encodeName(healthy))) << run.err.constData();
        // The comparison works both ways: the sentence must be there when nothing of the file
        // could be read, and must be absent when only the track table is damaged.
        EXPECT_EQ(run.err.contains("The iPod's database could not be read. " + QFile::encodeName(damaged) + ": "),
                  c.unreadable)
            << run.err.constData();
    }
}

}  // namespace
}  // namespace quillet
