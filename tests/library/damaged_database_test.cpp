// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Databases damaged on the device, as the readers meet them: SQLite files cut short or with a
// damaged page, iTunesDB and iTunesCDB files too short for their header or of other bytes, FIFOs
// where the readers expect a file, and the private copy of a half-written SQLite library.

#include "library/artwork_db.h"
#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/sqlite_handles.h"
#include "library/sqlite_reader.h"

#include "support/file_helpers.h"
#include "support/gpod_artwork_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/qt_printers.h"
#include "support/recording_reader_host.h"
#include "support/special_files.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include <unistd.h>

namespace quillet {
namespace {

using test::RecordingReaderHost;
using test::SqliteLibrary;
using test::SqliteRow;

// Builds healthy iPod databases, damages them in one precise way, and checks what the readers
// report, how many tracks they keep and that the device's files are unchanged. The SQLite tests
// share a fixture whose write() lays down a fresh iPod and whose load() reads it under a guard
// against hanging, so a test calls write(), then spoils a file, then calls load(). The iTunesDB
// and side file tests follow the same steps with their own loops. Nearly every test also loads
// something that must still work, so that a reader which simply refuses everything would fail.
constexpr int kSongs = 37;

/// 37 songs of 9 albums, with play counts, in 1 KiB pages: every file spans several pages.
SqliteLibrary songLibrary()
{
    // The tests below compute cut points and page offsets with a literal 1024, so this page size
    // can't change without them.
    SqliteLibrary lib;
    lib.pageSize = 1024;
    lib.writeDynamic = true;
    for (int i = 0; i < kSongs; ++i) {
        SqliteRow row;
        row.title = QStringLiteral("Song %1 with a title long enough to fill the pages").arg(i);
        row.artist = QStringLiteral("Artist %1").arg(i % 4);
        row.album = QStringLiteral("Album %1").arg(i % 9);
        row.trackNumber = i + 1;
        row.fileSize = 1000 + i;
        // The folder number is padded to two digits: song 7 is stored as F02/SONG7.mp3.
        row.location = QStringLiteral("F%1/SONG%2.mp3").arg(i % 5, 2, 10, QLatin1Char('0')).arg(i);
        lib.rows.push_back(row);
        lib.stats.push_back({test::sqlitePid(i), 60, i, 0, QVariant()});
    }
    return lib;
}

// SQLite stores the numbers of its file header with the highest byte first, whatever the machine:
// 1025 becomes 00 00 04 01.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (24 - 8 * i));
    return b;
}

// The counterpart of be32(); the four bytes from `at` must lie within `bytes`.
quint32 be32At(const QByteArray& bytes, qsizetype at)
{
    quint32 v = 0;
    // Without the cast to quint8, a byte of 0x80 or more could be sign-extended where char is
    // signed, and would then set all the higher bits of v.
    for (qsizetype i = 0; i < 4; ++i)
        v = v << 8 | static_cast<quint8>(bytes[at + i]);
    return v;
}

class DamagedSqliteTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A subfolder of the temporary directory, so that write() can remove the whole iPod and m_dir
    // itself stays.
    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    QString fileOf(const char* name) const { return test::sqliteFolder(root()) + QLatin1Char('/') + name; }

    // Starts from an empty iPod each time, so neither damage nor a FIFO from an earlier round of a
    // loop is left. A failed ASSERT returns only from this function, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void write(const SqliteLibrary& library)
    {
        QDir(root()).removeRecursively();
        const QString error = test::writeSqliteIpod(root(), library);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    /// The load, on a thread of its own so that a reader stuck on a FIFO fails the test instead
    /// of hanging it; the iPod's tree is compared before and after.
    void load(const QStringList& fifos = {})
    {
        // The tests call load() in loops and count errors exactly, so the results of the round
        // before must go first.
        m_library = Library{};
        m_host = RecordingReaderHost{};
        // Taken after the test has done its damage, so that only changes made by the reader show
        // up.
        const auto before = test::specialTreeSnapshot(root());
        test::runWithoutHanging([&] { LoadSQLiteLibrary(root(), m_library, m_host); }, fifos);
        EXPECT_EQ(test::specialTreeSnapshot(root()), before) << "the iPod is never written";
        EXPECT_FALSE(m_library.Loading);
    }

    QTemporaryDir m_dir;
    Library m_library;
    RecordingReaderHost m_host;
};

TEST_F(DamagedSqliteTest, AFileCutShortIsAnEarlyEndThatNamesItAndKeepsTheTracksRead)
{
    // Each cut is a function of the whole file, as the three databases differ in size. With 10
    // pages, 10240 bytes, the first leaves 9516: nine pages and 300 bytes of the tenth.
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray& whole)> cut;
    } cuts[] = {
        {"cut inside its last page", [](const QByteArray& f) { return f.left(f.size() - 1024 + 300); }},
        {"cut where a page ends", [](const QByteArray& f) { return f.left(f.size() - 1024); }},
        // Older writers leave the header's page count stale; the file must then hold whole pages.
        {"with a stale page count, cut inside its last page",
         [](const QByteArray& f) {
             // SQLite trusts the page count at offset 28 only while the change counter at offset
             // 24 equals the number at offset 92. Storing the counter plus one there makes the
             // count stale, so the cut can be noticed only from the file's odd length.
             QByteArray stale = f;
             stale.replace(92, 4, be32(be32At(f, 24) + 1));
             return stale.left(f.size() - 1024 + 300);
         }},
        {"cut inside its header", [](const QByteArray& f) { return f.left(60); }},
    };
    for (const char* file : {"Library.itdb", "Locations.itdb", "Dynamic.itdb"})
        for (const auto& c : cuts) {
            SCOPED_TRACE(testing::Message() << file << " " << c.name);
            ASSERT_NO_FATAL_FAILURE(write(songLibrary()));
            const QString path = fileOf(file);
            const QByteArray whole = test::readFile(path);
            // With two pages or more, taking off the last one still leaves the first, which holds
            // the file header.
            ASSERT_GE(whole.size(), 2 * 1024);
            // Proves that the header's page count is in use and the pages really are 1024 bytes;
            // otherwise the cuts would not fall where their names say.
            ASSERT_EQ(be32At(whole, 28) * 1024, static_cast<quint32>(whole.size()));
            test::writeFile(path, c.cut(whole));

            load();
            // Exactly one error: the damage must be reported, and not again for each query that
            // stumbles over it.
            ASSERT_EQ(m_host.errors.size(), 1) << m_host.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(m_host.errors[0].startsWith("Error 62: Input past end of file: " + path + " is cut short"))
                << m_host.errors[0].toStdString();
            // Only an upper bound, because how many rows survive depends on which pages were lost.
            EXPECT_LE(m_library.TrackCount, kSongs);  // what SQLite still gives stays loaded
            EXPECT_EQ(m_host.progressValue, 0);
        }

    // And the whole library, for the contrast.
    ASSERT_NO_FATAL_FAILURE(write(songLibrary()));
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, kSongs);
}

TEST_F(DamagedSqliteTest, ADamagedPageOfAnAttachedFileIsFoundThoughTheTracksStillLoad)
{
    // An index the load never reads, its page overwritten: every track loads, only SQLite's
    // check of the file's pages can tell that the file is damaged.
    const struct {
        const char* file;
        const char* table;
    } cases[] = {{"Locations.itdb", "location(file_size)"}, {"Dynamic.itdb", "item_stats(play_count_user)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SqliteLibrary lib = songLibrary();
        // The index is created while the fixture writes the database, in the statement list of the
        // file it belongs to. Its fixed name lets the query below find its page.
        const QStringList index = {QStringLiteral("CREATE INDEX damaged_index ON %1").arg(QLatin1String(c.table))};
        (std::string_view(c.file) == "Locations.itdb" ? lib.locationsSql : lib.dynamicSql) = index;
        ASSERT_NO_FATAL_FAILURE(write(lib));
        const QString path = fileOf(c.file);

        // The inner block closes the database before the file is read and rewritten as plain
        // bytes. The statement is declared after the connection and so is destroyed before it.
        qint64 rootPage = 0;
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            SqliteDatabase db(raw);
            sqlite3_stmt* rawQuery = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db.get(), "Select rootpage From sqlite_master Where name = 'damaged_index'",
                                         -1, &rawQuery, nullptr),
                      SQLITE_OK);
            SqliteStatement query(rawQuery);
            ASSERT_EQ(sqlite3_step(query.get()), SQLITE_ROW);
            rootPage = sqlite3_column_int64(query.get(), 0);
        }
        // SQLite numbers pages from 1, and page 1 holds the file header and the schema table.
        // Overwriting that one would make the whole file unreadable instead of damaging just the
        // index.
        ASSERT_GT(rootPage, 1);
        QByteArray bytes = test::readFile(path);
        // Page n starts at (n - 1) * 1024, so root page 5 starts at byte 4096.
        const qsizetype at = (rootPage - 1) * 1024;
        ASSERT_LE(at + 1024, bytes.size());
        // 0x5a is no valid type for a b-tree page, so SQLite's check must object to it. The file's
        // length stays the same, which keeps this apart from the case of a file cut short.
        bytes.replace(at, 1024, QByteArray(1024, '\x5a'));
        test::writeFile(path, bytes);

        load();
        ASSERT_EQ(m_host.errors.size(), 1) << m_host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(m_host.errors[0].startsWith("Error 11: database disk image is malformed: " + path + ": "))
            << m_host.errors[0].toStdString();
        // All the songs are expected next to the error: damage found by the check doesn't discard
        // tracks that were read well.
        EXPECT_EQ(m_library.TrackCount, kSongs);
    }
}

TEST_F(DamagedSqliteTest, AFifoInTheDatabaseFolderIsNeverWaitedOn)
{
    // The journal and WAL cases have their database intact beside them: a FIFO under a side file's
    // name is enough to refuse the load.
    const struct {
        const char* file;
        const char* error;  // nullptr: none
    } cases[] = {
        {"Library.itdb", "Error 75: Not a regular file: "},
        {"Locations.itdb", "Error 75: Not a regular file: "},
        {"Library.itdb-journal", "Error 75: Not a regular file: "},
        {"Locations.itdb-wal", "Error 75: Not a regular file: "},
        {"Dynamic.itdb", nullptr},  // optional: the tracks load without their play counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // TMPDIR is pointed at an empty folder of this test, so that whatever a load leaves behind
        // can be seen. It applies to the whole process, hence the old value is put back at the end
        // of each round.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        ASSERT_NO_FATAL_FAILURE(write(songLibrary()));
        const QString path = fileOf(c.file);
        ASSERT_NO_FATAL_FAILURE(test::makeFifo(path));

        // The FIFO's path is handed on to the helper that runs the load on its own thread.
        load({path});
        if (c.error) {
            // The complete text is compared, so a second message would fail here as well.
            EXPECT_EQ(m_host.errors.join(QLatin1Char('\n')).toStdString(),
                      (QString::fromUtf8(c.error) + path).toStdString());
            EXPECT_EQ(m_library.TrackCount, 0);
        } else {
            EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(m_library.TrackCount, kSongs);
        }
        // Hidden entries are listed too, so a leftover can't escape notice by a leading dot.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{});  // no private copy is left
        qputenv("TMPDIR", oldTmp);
    }
}

/// A host that lists the temporary folder when the reader first shows its percentage: the
/// tracks are read by then, from the private copy.
class PeekingHost : public RecordingReaderHost {
  public:
    QString folder;
    QStringList seen;
    // Keeps the first listing: later percentages start with the same words and would otherwise
    // overwrite it.
    bool peeked = false;
    void setStatusText(const QString& text) override
    {
        // The base class still records the text, so this host can stand in for the plain one.
        RecordingReaderHost::setStatusText(text);
        if (text.startsWith(QStringLiteral("Loading music")) && !peeked) {
            peeked = true;
            seen = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        }
    }
};

TEST_F(DamagedSqliteTest, ThePrivateCopyIsNamedAfterItsProcessAndGoesWithTheLoad)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    ASSERT_NO_FATAL_FAILURE(write(songLibrary()));
    // A journal beside the library (an empty one, which SQLite drops): the load reads a copy.
    test::writeFile(fileOf("Library.itdb-journal"), QByteArray());

    Library library;
    PeekingHost host;
    host.folder = tmp.path();
    const auto before = test::specialTreeSnapshot(root());
    // Called directly and not through the fixture's load(), which always passes its own recording
    // host.
    LoadSQLiteLibrary(root(), library, host);
    qputenv("TMPDIR", oldTmp);

    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(library.TrackCount, kSongs);
    // One entry means that the copy existed while the tracks were being read and that it was the
    // only thing the load put there.
    ASSERT_EQ(host.seen.size(), 1) << host.seen.join(QLatin1Char(' ')).toStdString();
    // For process 4242 a fitting name is quillet-library-4242-aB3xY9.
    const QRegularExpression name(QStringLiteral("^quillet-library-%1-[A-Za-z0-9]{6}$").arg(::getpid()));
    EXPECT_TRUE(name.match(host.seen[0]).hasMatch()) << host.seen[0].toStdString();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(test::specialTreeSnapshot(root()), before);
}

class DamagedITunesDBTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Here the root is the temporary directory itself, so the test clears only iPod_Control
    // between its rounds.
    QString root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

TEST_F(DamagedITunesDBTest, AFileTooShortForItsHeaderOrOfOtherBytesIsAnErrorNamingIt)
{
    std::vector<test::ITunesTrack> tracks;
    for (int i = 0; i < 3; ++i) {
        test::ITunesTrack& track = tracks.emplace_back();
        track.title = QStringLiteral("Song %1").arg(i);
        track.artist = QStringLiteral("Artist");
        track.album = QStringLiteral("Album");
        track.location = test::musicLocation(0, QStringLiteral("S%1.mp3").arg(i));
    }
    // Both forms hold the same three tracks, so the closing checks can expect the same count from
    // each.
    const QByteArray plain = test::iTunesDBBytes(tracks);
    test::ITunesDBOptions packed;
    packed.compressed = true;
    const QByteArray compressed = test::iTunesDBBytes(tracks, packed);
    // The seed is fixed, so each run tests the same bytes.
    const QByteArray noise = test::randomBytes(1024, 20240611);

    // Error 62 is for a file that begins correctly and ends too soon, error 13 for one whose bytes
    // are something else. Length alone doesn't decide: the 19 bytes of text are fewer than the 100
    // of the cut header, yet they must give error 13.
    const QString cut = QStringLiteral("Error 62: The iPod's database could not be read. ");
    const QString other = QStringLiteral("Error 13: The iPod's database could not be read. ");
    const struct {
        const char* name;
        bool cdb;
        QByteArray bytes;
        QString error;  // followed by the database's path
    } cases[] = {
        {"1 byte", false, plain.left(1), cut},
        {"5 bytes", false, plain.left(5), cut},
        {"10 bytes", false, plain.left(10), cut},
        {"cut inside its header", false, plain.left(100), cut},
        {"1 KB of random bytes", false, noise, other},
        {"text", false, "this is no database", other},
        {"an iTunesCDB of 1 byte", true, compressed.left(1), cut},
        {"an iTunesCDB of 5 bytes", true, compressed.left(5), cut},
        {"an iTunesCDB of 10 bytes", true, compressed.left(10), cut},
        {"an iTunesCDB of random bytes", true, noise, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the database of the previous round, which may be of the other kind, so that each
        // load finds just the one file written for it.
        QDir(root() + QStringLiteral("/iPod_Control")).removeRecursively();
        const QString path = root()
                             + (c.cdb ? QStringLiteral("/iPod_Control/iTunes/iTunesCDB")
                                      : QStringLiteral("/iPod_Control/iTunes/iTunesDB"));
        test::writeFile(path, c.bytes);
        const auto before = test::treeSnapshot(root());
        Library library;
        RecordingReaderHost host;
        (c.cdb ? LoadITunesCDB : LoadITunesDB)(root(), library, host);
        ASSERT_EQ(host.errors.size(), 1) << host.errors.join(QLatin1Char('\n')).toStdString();
        // The path must follow the message directly, and then a colon with the details, which are
        // left open here.
        EXPECT_TRUE(host.errors[0].startsWith(c.error + path + QStringLiteral(": "))) << host.errors[0].toStdString();
        EXPECT_EQ(library.TrackCount, 0);
        EXPECT_FALSE(library.Loading);
        EXPECT_EQ(test::treeSnapshot(root()), before);
    }

    // The whole files still load, and an empty iTunesDB is no database rather than a damaged one.
    for (const bool cdb : {false, true}) {
        // The same writing and loading steps with undamaged bytes, which shows that the errors
        // above come from the damage and not from the way the files are set up.
        QDir(root() + QStringLiteral("/iPod_Control")).removeRecursively();
        test::writeFile(root()
                            + (cdb ? QStringLiteral("/iPod_Control/iTunes/iTunesCDB")
                                   : QStringLiteral("/iPod_Control/iTunes/iTunesDB")),
                        cdb ? compressed : plain);
        Library library;
        RecordingReaderHost host;
        (cdb ? LoadITunesCDB : LoadITunesDB)(root(), library, host);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(library.TrackCount, 3);
    }
    // The iTunesCDB of the last round is still beside this empty file. The count of 0 below
    // therefore also shows that LoadITunesDB doesn't turn to the compressed database with its
    // three tracks.
    test::writeFile(root() + QStringLiteral("/iPod_Control/iTunes/iTunesDB"), QByteArray());
    Library library;
    RecordingReaderHost host;
    LoadITunesDB(root(), library, host);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(library.TrackCount, 0);
}

TEST(SideFiles, AFifoInThePlaceOfASideFileIsNeverWaitedOn)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const std::vector<test::GpodArtworkTrack> tracks = test::twoSongsSharingACover();
    // This first iPod only serves to learn the cover's image id and the names of the thumbnail
    // files; each round below writes its own.
    const test::GpodArtworkResult written = test::writeGpodArtworkIPod(root, test::GpodArtworkModel::Classic, tracks);
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
    // The cover look-up needs a real image id; with 0 the cases that expect no cover would prove
    // nothing.
    ASSERT_NE(written.imageIds[0], 0u);
    const QString artwork = root + QStringLiteral("/iPod_Control/Artwork");
    const QStringList thumbnails = QDir(artwork).entryList({QStringLiteral("*.ithmb")}, QDir::Files);
    ASSERT_FALSE(thumbnails.isEmpty());

    // A cover needs both ArtworkDB and a thumbnail file, so replacing either loses it. The device
    // description and the play counts can be missing while the cover is still found.
    const struct {
        const char* name;
        QStringList fifos;  // relative to the root
        bool coverFound;
    } cases[] = {
        {"ArtworkDB", {QStringLiteral("iPod_Control/Artwork/ArtworkDB")}, false},
        {"every thumbnail file",
         [&] {
             // All the thumbnail files are replaced together, since a cover may be stored in
             // several formats and one readable file could still supply it.
             QStringList all;
             for (const QString& name : thumbnails)
                 all << QStringLiteral("iPod_Control/Artwork/") + name;
             return all;
         }(),
         false},
        {"SysInfoExtended", {QStringLiteral("iPod_Control/Device/SysInfoExtended")}, true},
        {"Play Counts", {QStringLiteral("iPod_Control/iTunes/Play Counts")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the FIFOs of the round before. The image id from the first writing is used again
        // below, so the writer has to give the same tracks the same ids each time.
        QDir(root).removeRecursively();
        ASSERT_TRUE(test::writeGpodArtworkIPod(root, test::GpodArtworkModel::Classic, tracks).error.isEmpty());
        QStringList fifos;
        for (const QString& relative : c.fifos) {
            fifos << root + QLatin1Char('/') + relative;
            ASSERT_NO_FATAL_FAILURE(test::makeFifo(fifos.back()));
        }
        // Taken once the FIFOs are in place, so they belong to the state that must not change.
        const auto before = test::specialTreeSnapshot(root);
        Library library;
        RecordingReaderHost host;
        // Declared outside the lambda so that the result outlives the guarded run, and anew in
        // each round so that no earlier cover can pass for this one's.
        std::optional<CoverImage> found;
        test::runWithoutHanging(
            [&] {
                LoadITunesDB(root, library, host);  // with the play counts
                found = ArtworkDB(root).cover(written.imageIds[0]);
            },
            fifos);
        // A side file that can't be read costs only what it would have added: both tracks load and
        // no error is shown.
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(library.TrackCount, 2);
        EXPECT_EQ(found.has_value(), c.coverFound);
        EXPECT_EQ(test::specialTreeSnapshot(root), before);
    }
}

}  // namespace
}  // namespace quillet
