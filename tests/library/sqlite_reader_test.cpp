#include "library/library_tree.h"
#include "library/sqlite_reader.h"
#include "support/recording_reader_host.h"
#include "support/scoped_mount.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet {
namespace {

using test::RecordingReaderHost;
using test::SqliteLibrary;
using test::SqliteRow;

SqliteRow song(const char* artist, const char* album, const char* title, qint64 size = 1000,
               qint64 kindId = 1, const char* location = "F00/X.mp3")
{
    SqliteRow row;
    row.artist = QString::fromUtf8(artist);
    row.album = QString::fromUtf8(album);
    row.title = QString::fromUtf8(title);
    row.fileSize = size;
    row.kindId = kindId;
    row.location = QString::fromUtf8(location);
    return row;
}

/// A tree reduced to what the tests compare: names per level, titles sorted within an album
/// (SQLite's order of rows with equal artist and album is not part of the contract).
struct Shape {
    QString artist;
    QString album;
    QStringList titles;
    bool operator==(const Shape&) const = default;
};

std::vector<Shape> shapeOf(const Library& library)
{
    std::vector<Shape> shapes;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums) {
            Shape s{artist.Name, album.Name, {}};
            for (const TrackRecord& track : album.Tracks)
                s.titles << track.Title;
            s.titles.sort();
            shapes.push_back(s);
        }
    return shapes;
}

std::ostream& operator<<(std::ostream& os, const Shape& s)
{
    return os << "(" << s.artist.toStdString() << ", " << s.album.toStdString() << ": "
              << s.titles.join(QStringLiteral("|")).toStdString() << ")";
}

const TrackRecord* findTrack(const Library& library, const QString& title)
{
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                if (track.Title == title)
                    return &track;
    return nullptr;
}

class SqliteReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }

    void write(const SqliteLibrary& library)
    {
        const QString error = test::writeSqliteIpod(root(), library);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void load()
    {
        m_library.Artists.assign(3, ArtistRecord{});  // a previous iPod's tree
        LoadSQLiteLibrary(root(), m_library, m_host);
    }

    /// What every way out of the reader leaves behind.
    void expectEndStep() const
    {
        EXPECT_FALSE(m_library.Loading);
        EXPECT_EQ(m_host.progressValue, 0);
        EXPECT_EQ(m_host.caption, QStringLiteral("Quillet"));
    }

    QTemporaryDir m_dir;
    Library m_library;
    RecordingReaderHost m_host;
};

TEST_F(SqliteReaderTest, GroupsConsecutiveRowsByArtistThenAlbum)
{
    SqliteLibrary lib;
    lib.rows = {song("B", "X", "b1"), song("A", "Y", "a3"), song("A", "X", "a1"), song("A", "X", "a2")};
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    const std::vector<Shape> expected = {
        {"A", "X", {"a1", "a2"}},
        {"A", "Y", {"a3"}},
        {"B", "X", {"b1"}},
    };
    EXPECT_EQ(shapeOf(m_library), expected);
    ASSERT_EQ(m_library.Artists.size(), 2u);
    EXPECT_EQ(m_library.TrackCount, 4);
    EXPECT_EQ(m_library.TotalSize, 4000);
    expectEndStep();
}

TEST_F(SqliteReaderTest, ComparesNamesWithThePreviousRowOnlyIgnoringCase)
{
    struct Case {
        const char* name;
        bool caseInsensitiveNames;  // COLLATE NOCASE: case variants sort together, as written
        std::vector<SqliteRow> rows;
        std::vector<Shape> expected;
    };
    const Case cases[] = {
        {"adjacent variants: one artist named as its first row",
         true,
         {song("abba", "Gold", "t1"), song("ABBA", "Gold", "t2")},
         {{"abba", "Gold", {"t1", "t2"}}}},
        {"the same in binary order, upper case first",
         false,
         {song("abba", "Gold", "t1"), song("ABBA", "Gold", "t2")},
         {{"ABBA", "Gold", {"t1", "t2"}}}},
        {"variants with another name between them stay apart",
         false,
         {song("ABBA", "Gold", "t1"), song("Abbb", "Gold", "t2"), song("abba", "Gold", "t3")},
         {{"ABBA", "Gold", {"t1"}}, {"Abbb", "Gold", {"t2"}}, {"abba", "Gold", {"t3"}}}},
        {"album variants within one artist",
         true,
         {song("A", "gold", "t1"), song("A", "GOLD", "t2"), song("A", "Silver", "t3")},
         {{"A", "gold", {"t1", "t2"}}, {"A", "Silver", {"t3"}}}},
        {"an album name shared by two artists is two albums",
         false,
         {song("A", "Hits", "t1"), song("B", "Hits", "t2")},
         {{"A", "Hits", {"t1"}}, {"B", "Hits", {"t2"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteLibrary lib;
        lib.caseInsensitiveNames = c.caseInsensitiveNames;
        lib.rows = c.rows;
        write(lib);
        load();
        EXPECT_TRUE(m_host.errors.isEmpty());
        EXPECT_EQ(shapeOf(m_library), c.expected);
    }
}

TEST_F(SqliteReaderTest, EmptyAndNullNamesBecomeUnknown)
{
    SqliteLibrary lib;
    SqliteRow nullEverything;  // NULL title, artist, album and location
    nullEverything.title = QVariant();
    lib.rows = {
        song("A", "", "empty album"),
        song("A", "unknown", "joins the empty album"),
        song("", "Z", ""),
        nullEverything,
    };
    lib.rows[2].title = QString();  // an empty, not NULL, title
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    // NULL and "" sort before "A": the NULL artist and the empty one meet as UNKNOWN (whose
    // albums UNKNOWN and Z differ); under A the empty album and "unknown" meet.
    const std::vector<Shape> expected = {
        {"UNKNOWN", "UNKNOWN", {"UNKNOWN"}},
        {"UNKNOWN", "Z", {"UNKNOWN"}},
        {"A", "UNKNOWN", {"empty album", "joins the empty album"}},
    };
    EXPECT_EQ(shapeOf(m_library), expected);
    EXPECT_EQ(m_library.TrackCount, 4);
}

TEST_F(SqliteReaderTest, BuildsThePathFromTheRootTheBaseLocationAndTheLocation)
{
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "t", 1000, 1, "F01/ABCD.m4a")};
    write(lib);
    load();
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Path, root() + "/iPod_Control/Music/F01/ABCD.m4a");
}

TEST_F(SqliteReaderTest, KindsAreLookedUpByTheirId)
{
    SqliteLibrary lib;
    lib.kinds = {{1, "MPEG audio file"}, {2, "MPEG-4 video file"}, {8, "AAC audio file"}};
    lib.rows = {song("A", "X", "id 1", 1, 1), song("A", "X", "id 2", 1, 2), song("A", "X", "id 8", 1, 8),
                song("A", "X", "id 0", 1, 0), song("A", "X", "id 5 (none)", 1, 5)};
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_library.TrackCount, 5);
    const struct { const char* title; int kind; } expected[] = {
        {"id 1", 1}, {"id 2", 2}, {"id 8", 1}, {"id 0", 0}, {"id 5 (none)", 0}};
    for (const auto& e : expected) {
        const TrackRecord* track = findTrack(m_library, QString::fromUtf8(e.title));
        ASSERT_NE(track, nullptr) << e.title;
        EXPECT_EQ(track->Kind, e.kind) << e.title;
    }
}

TEST_F(SqliteReaderTest, AnEmptyKindTableGivesKindZeroAndStillLoads)
{
    SqliteLibrary lib;
    lib.kinds = {};
    lib.rows = {song("A", "X", "t", 1, 1)};
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty());
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Kind, 0);
}

TEST_F(SqliteReaderTest, NumbersAreReadAsStoredAndSizesAsUnsigned32Bit)
{
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "negative", -1294967296), song("A", "X", "positive big", 3000000001),
                song("A", "X", "minus one", -1), song("A", "X", "null size", 0)};
    lib.rows[3].fileSize = QVariant();
    lib.rows[0].trackNumber = 7;
    lib.rows[1].trackNumber = QVariant();
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    const struct { const char* title; qint64 size; qint32 number; } expected[] = {
        {"negative", 3000000000LL, 7},
        {"positive big", 3000000001LL, 0},
        {"minus one", 4294967295LL, 0},
        {"null size", 0, 0},
    };
    for (const auto& e : expected) {
        const TrackRecord* track = findTrack(m_library, QString::fromUtf8(e.title));
        ASSERT_NE(track, nullptr) << e.title;
        EXPECT_EQ(track->FileSize, e.size) << e.title;
        EXPECT_EQ(track->TrackNumber, e.number) << e.title;
    }
    EXPECT_EQ(m_library.TotalSize, 3000000000LL + 3000000001LL + 4294967295LL);
}

TEST_F(SqliteReaderTest, NumbersThatDoNotFit32BitsAreOverflowAndKeepTheTracksBefore)
{
    struct Case {
        const char* name;
        const char* column;
        qint64 value;
    };
    const Case cases[] = {
        {"track number 2^31", "trackNumber", 2147483648LL},
        {"track number below -2^31", "trackNumber", -2147483649LL},
        {"file size 2^32", "fileSize", 4294967296LL},
        {"file size below -2^31", "fileSize", -2147483649LL},
        {"kind id 2^40", "kindId", 1099511627776LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteLibrary lib;
        // Artists sort A, B, C: the bad row is the second one read.
        lib.rows = {song("A", "X", "a"), song("B", "X", "bad"), song("C", "X", "c")};
        SqliteRow& bad = lib.rows[1];
        if (QByteArray(c.column) == "trackNumber")
            bad.trackNumber = c.value;
        else if (QByteArray(c.column) == "fileSize")
            bad.fileSize = c.value;
        else
            bad.kindId = c.value;
        write(lib);
        m_host = RecordingReaderHost{};
        load();

        EXPECT_EQ(m_host.errors, QStringList{QStringLiteral("Error 6: Overflow")});
        EXPECT_EQ(m_library.TrackCount, 1);
        const std::vector<Shape> expected = {{"A", "X", {"a"}}};
        EXPECT_EQ(shapeOf(m_library), expected);  // no half-made artist or slot for the bad row
        EXPECT_EQ(m_library.TotalSize, 1000);
        EXPECT_EQ(m_host.progressMaximum, 3);  // every row of the query counts
        EXPECT_EQ(m_host.highestProgressValue, 1);
        expectEndStep();
    }
}

TEST_F(SqliteReaderTest, NoRowsIsNoFailure)
{
    write(SqliteLibrary{});
    load();
    EXPECT_TRUE(m_host.errors.isEmpty());
    EXPECT_EQ(m_library.TrackCount, 0);
    EXPECT_EQ(m_library.TotalSize, 0);
    EXPECT_EQ(m_host.progressMaximum, 0);  // set before the loop even when there is nothing
    EXPECT_EQ(m_host.status, QStringLiteral("Please wait..."));
    // The tree is one empty artist, album and slot; nobody reads it when nothing was loaded.
    ASSERT_EQ(m_library.Artists.size(), 1u);
    ASSERT_EQ(m_library.Artists[0].Albums.size(), 1u);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks.size(), 1u);
    expectEndStep();
}

TEST_F(SqliteReaderTest, ReportsProgressAndRoundsHalvesToEven)
{
    SqliteLibrary lib;
    for (int i = 0; i < 8; ++i)
        lib.rows.push_back(song("A", "X", QByteArray::number(i).constData()));
    write(lib);
    m_host.minimized = true;
    m_host.caption = QStringLiteral("Quillet");
    load();

    EXPECT_EQ(m_host.progressMaximum, 8);
    EXPECT_EQ(m_host.highestProgressValue, 8);
    // 100 / 8 × k: 12.5 → 12, 37.5 → 38, 62.5 → 62, 87.5 → 88.
    const QStringList statuses = {"Please wait...",      "Loading music... 12%", "Loading music... 25%",
                                  "Loading music... 38%", "Loading music... 50%", "Loading music... 62%",
                                  "Loading music... 75%", "Loading music... 88%", "Loading music... 100%"};
    EXPECT_EQ(m_host.statusHistory, statuses);
    QStringList captions = statuses;
    captions << "Quillet";
    EXPECT_EQ(m_host.captionHistory, captions);  // minimised: the caption follows the status
    EXPECT_EQ(m_host.windowRepaints, 1 + 8);
    EXPECT_EQ(m_host.deviceListRepaints, 1);
    expectEndStep();
}

TEST_F(SqliteReaderTest, SetsTheStatusOnlyWhenThePercentageChanges)
{
    SqliteLibrary lib;
    for (int i = 0; i < 300; ++i)
        lib.rows.push_back(song("A", "X", QByteArray::number(i).constData()));
    write(lib);
    load();
    // "Please wait...", then 0% (100 / 300 rounds down) and every percentage up to 100.
    ASSERT_EQ(m_host.statusHistory.size(), 1 + 101);
    EXPECT_EQ(m_host.statusHistory[1], QStringLiteral("Loading music... 0%"));
    EXPECT_EQ(m_host.statusHistory[2], QStringLiteral("Loading music... 1%"));
    EXPECT_EQ(m_host.statusHistory.last(), QStringLiteral("Loading music... 100%"));
    EXPECT_EQ(m_host.captionHistory, QStringList{QStringLiteral("Quillet")});  // not minimised
}

TEST_F(SqliteReaderTest, LoadsMoreThan32767Tracks)
{
    SqliteLibrary lib;
    for (int i = 0; i < 32770; ++i)
        lib.rows.push_back(song(i % 2 ? "A" : "B", "X", "t"));
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty());
    EXPECT_EQ(m_library.TrackCount, 32770);
    EXPECT_EQ(m_library.TotalSize, 32770LL * 1000);
}

TEST_F(SqliteReaderTest, FindsTheFilesWhateverTheirLetterCase)
{
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "t")};
    const QString folder = root() + "/IPOD_CONTROL/itunes/ITUNES LIBRARY.ITLP";
    const QString error = test::writeSqliteDatabases(folder, lib);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QFile::rename(folder + "/Library.itdb", folder + "/LIBRARY.ITDB"));
    ASSERT_TRUE(QFile::rename(folder + "/Locations.itdb", folder + "/locations.itdb"));
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, 1);
}

TEST_F(SqliteReaderTest, OpensPathsWithCharactersThatMeanSomethingInAUri)
{
    const QString odd = root() + QString::fromUtf8("/a?b#c%41 d&mode=rw é'q");
    ASSERT_TRUE(QDir().mkpath(odd));
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "t")};
    const QString error = test::writeSqliteIpod(odd, lib);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    LoadSQLiteLibrary(odd, m_library, m_host);
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Path, odd + "/iPod_Control/Music/F00/X.mp3");
}

TEST_F(SqliteReaderTest, FailuresTakeTheErrorPathWithSqlitesCodeAndMessage)
{
    struct Case {
        const char* name;
        QStringList librarySql;
        QStringList locationsSql;
        QString expected;
    };
    const Case cases[] = {
        {"no kind table", {"DROP TABLE location_kind_map"}, {}, "Error 1: no such table: location_kind_map"},
        {"no item table", {"DROP TABLE item"}, {}, "Error 1: no such table: item"},
        {"no location table", {}, {"DROP TABLE location"}, "Error 1: no such table: location"},
        {"no base_location table", {}, {"DROP TABLE base_location"}, "Error 1: no such table: base_location"},
        {"no album column", {"ALTER TABLE item DROP COLUMN album"}, {}, "Error 1: no such column: item.album"},
        {"no file_size column", {}, {"ALTER TABLE location DROP COLUMN file_size"},
         "Error 1: no such column: location.file_size"},
        {"no kind column", {"CREATE TABLE k2 (id INTEGER)", "DROP TABLE location_kind_map",
                            "ALTER TABLE k2 RENAME TO location_kind_map"},
         {}, "Error 1: no such column: kind"},
        {"base_location without rows", {}, {"DELETE FROM base_location"}, "Error 9: Subscript out of range"},
        {"base_location with one column", {}, {"CREATE TABLE b2 (path TEXT)", "INSERT INTO b2 VALUES ('x')",
                                               "DROP TABLE base_location", "ALTER TABLE b2 RENAME TO base_location"},
         "Error 9: Subscript out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteLibrary lib;
        lib.rows = {song("A", "X", "t")};
        lib.librarySql = c.librarySql;
        lib.locationsSql = c.locationsSql;
        write(lib);
        m_host = RecordingReaderHost{};
        load();
        EXPECT_EQ(m_host.errors, QStringList{c.expected});
        EXPECT_EQ(m_library.TrackCount, 0);
        expectEndStep();
    }
}

TEST_F(SqliteReaderTest, FilesThatAreMissingOrNoDatabasesTakeTheErrorPath)
{
    struct Case {
        const char* name;
        const char* file;      // which of the two
        const char* contents;  // nullptr: the file is removed
        const char* expected;  // start of the message
    };
    const Case cases[] = {
        {"Library.itdb is text", "Library.itdb", "this is not a database, just some text to fill a page",
         "Error 26: file is not a database"},
        {"Locations.itdb is text", "Locations.itdb", "this is not a database, just some text to fill a page",
         "Error 26: file is not a database"},
        {"Locations.itdb is missing", "Locations.itdb", nullptr, "Error 14: unable to open database"},
        {"Library.itdb is missing", "Library.itdb", nullptr, "Error 14: unable to open database"},
        {"Library.itdb is empty", "Library.itdb", "", "Error 1: no such table: location_kind_map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteLibrary lib;
        lib.rows = {song("A", "X", "t")};
        write(lib);
        const QString path = test::sqliteFolder(root()) + "/" + c.file;
        ASSERT_TRUE(QFile::remove(path));
        if (c.contents) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contents);
        }
        m_host = RecordingReaderHost{};
        load();
        ASSERT_EQ(m_host.errors.size(), 1);
        EXPECT_TRUE(m_host.errors[0].startsWith(QLatin1String(c.expected))) << m_host.errors[0].toStdString();
        EXPECT_EQ(m_library.TrackCount, 0);
        expectEndStep();
    }
}

TEST_F(SqliteReaderTest, DoesNotFollowViewsAFileMightDefine)
{
    // A view that never ends must not hang the load: views in the device's files are not run.
    SqliteLibrary lib;
    lib.librarySql = {"DROP TABLE item",
                      "CREATE VIEW item AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                      "SELECT x AS pid, 'T' AS title, 'A' AS artist, 'X' AS album, 0 AS track_number FROM n"};
    write(lib);
    load();
    ASSERT_EQ(m_host.errors.size(), 1);
    EXPECT_TRUE(m_host.errors[0].startsWith(QLatin1String("Error 1: "))) << m_host.errors[0].toStdString();
    EXPECT_EQ(m_library.TrackCount, 0);
    expectEndStep();
}

QStringList listing(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        names << it.filePath() + " " + QString::number(it.fileInfo().size()) + " "
                     + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    names.sort();
    return names;
}

TEST_F(SqliteReaderTest, LeavesTheDatabaseFolderAsItWas)
{
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "databases left in WAL mode" : "databases in rollback mode");
        SqliteLibrary lib;
        lib.rows = {song("A", "X", "t")};
        if (wal) {
            lib.librarySql = {"PRAGMA journal_mode = WAL"};
            lib.locationsSql = {"PRAGMA journal_mode = WAL"};
        }
        write(lib);
        const QStringList before = listing(root());
        m_host = RecordingReaderHost{};
        load();
        EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m_library.TrackCount, 1);
        EXPECT_EQ(listing(root()), before);  // no journal, -wal, -shm or lock file
    }
}

TEST_F(SqliteReaderTest, ReadsFromAReadOnlyDevice)
{
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "t"), song("B", "Y", "u")};
    lib.librarySql = {"PRAGMA journal_mode = WAL"};
    write(lib);
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    test::ScopedMount mount = test::ScopedMount::readOnlyBind(root(), mountPoint.path());
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    LoadSQLiteLibrary(mountPoint.path(), m_library, m_host);
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, 2);
}

}  // namespace
}  // namespace quillet
