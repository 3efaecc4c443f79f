// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/library_tree.h"
#include "library/sqlite_handles.h"
#include "library/sqlite_reader.h"
#include "support/file_helpers.h"
#include "support/qt_printers.h"
#include "support/recording_reader_host.h"
#include "support/scoped_mount.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <type_traits>

namespace quillet {
namespace {

using test::RecordingReaderHost;
using test::SqliteLibrary;
using test::sqlitePid;
using test::SqliteRow;

// Runs LoadSQLiteLibrary on iPod folders that the SQLite fixture writes to disk, and checks the
// resulting tree, details and playlists and what the host was told. A test fills a SqliteLibrary
// with rows, calls write() and then load(), and compares m_library and m_host, which keep their
// contents between the loads of one test. Loops that expect errors therefore put a new host in
// place before each load. The last tests leave a journal or a write-ahead log beside a database
// and check that the load changes nothing on the device.
SqliteRow song(const char* artist, const char* album, const char* title, qint64 size = 1000, qint64 kindId = 1,
               const char* location = "F00/X.mp3")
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
    // Compares member by member, and lets EXPECT_EQ compare whole vectors of shapes, where the
    // number and the order of the groups count as well.
    bool operator==(const Shape&) const = default;
};

// Artists and albums keep the order of the tree; only the titles are sorted. An artist with two
// albums gives two shapes, and an artist without albums gives none, so a test that cares about
// empty artists has to count Artists itself.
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

// gtest finds this by the argument's type and prints a mismatch as (A, X: a1|a2) instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Shape& s)
{
    return os << "(" << s.artist.toStdString() << ", " << s.album.toStdString() << ": "
              << s.titles.join(QStringLiteral("|")).toStdString() << ")";
}

// Returns the first match in tree order, so a test using it has to give its tracks different
// titles. The pointer leads into the library's own vectors and is good only until the tree
// changes, for instance by the next load().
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
    // A fatal failure in SetUp keeps gtest from running the test body, so no test starts without
    // its folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }

    // A failed ASSERT marks the test as failed but returns from this function only; the test body
    // goes on.
    void write(const SqliteLibrary& library)
    {
        const QString error = test::writeSqliteIpod(root(), library);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // The three artists put in beforehand have no albums, so shapeOf would not show one that was
    // left over; the checks on Artists.size() would.
    void load()
    {
        m_library.Artists.assign(3, ArtistRecord{});  // a previous iPod's tree
        LoadSQLiteLibrary(root(), m_library, m_host);
    }

    /// What every way out of the reader leaves behind.
    void expectEndStep() const
    {
        EXPECT_FALSE(m_library.Loading);
        // The bar is back at 0 by the end of a load, which is why tests read how far it got from
        // highestProgressValue.
        EXPECT_EQ(m_host.progressValue, 0);
        EXPECT_EQ(m_host.caption, QStringLiteral("Quillet"));
    }

    // gtest makes a new fixture object for each test, so folder, library and host start fresh
    // there. Within one test they carry over from one load() to the next.
    QTemporaryDir m_dir;
    Library m_library;
    RecordingReaderHost m_host;
};

// The rows are written as B, A/Y, A/X, A/X and have to come back sorted by artist and then album,
// with the two A/X rows in one album. Four rows of 1000 bytes give the total of 4000.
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

TEST_F(SqliteReaderTest, GroupsEverySpellingOfANameIgnoringCase)
{
    struct Case {
        const char* name;
        bool caseInsensitiveNames;  // COLLATE NOCASE: case variants sort together, as written
        std::vector<SqliteRow> rows;
        std::vector<Shape> expected;
    };
    // In binary order upper case comes first, so "ABBA" < "Abbb" < "abba", and another artist
    // stands between two spellings of one name. Comparing a row only with the one before it would
    // open a second ABBA group; the reader has to find the earlier group again. Albums are looked
    // up within their artist, so "Hits" by A and "Hits" by B stay apart.
    const Case cases[] = {
        {"adjacent variants: one artist named as its first row",
         true,
         {song("abba", "Gold", "t1"), song("ABBA", "Gold", "t2")},
         {{"abba", "Gold", {"t1", "t2"}}}},
        {"the same in binary order, upper case first",
         false,
         {song("abba", "Gold", "t1"), song("ABBA", "Gold", "t2")},
         {{"ABBA", "Gold", {"t1", "t2"}}}},
        {"variants with another name between them are one artist, named as its first row",
         false,
         {song("ABBA", "Gold", "t1"), song("Abbb", "Gold", "t2"), song("abba", "Gold", "t3")},
         {{"ABBA", "Gold", {"t1", "t3"}}, {"Abbb", "Gold", {"t2"}}}},
        {"an album met again under another spelling of its artist is that album",
         false,
         {song("ABBA", "Arrival", "t1"), song("ABBA", "Gold", "t2"), song("Abba", "arrival", "t3")},
         {{"ABBA", "Arrival", {"t1", "t3"}}, {"ABBA", "Gold", {"t2"}}}},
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

// The empty album sorts before "unknown", so its group is already called UNKNOWN when the row that
// spells the word in lower case joins it. Four rows end up in three albums of two artists.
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
    // The row holds only the part below the music folder. What stands between the root and F01 in
    // the expected path comes from the base_location table.
    lib.rows = {song("A", "X", "t", 1000, 1, "F01/ABCD.m4a")};
    write(lib);
    load();
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Path.toString(), root() + "/iPod_Control/Music/F01/ABCD.m4a");
}

TEST_F(SqliteReaderTest, KindsAreLookedUpByTheirId)
{
    SqliteLibrary lib;
    // The ids have a gap, so a lookup by position would go wrong: id 8 is the third entry. Ids 0
    // and 5 have no entry at all and give kind 0 without an error.
    lib.kinds = {{1, "MPEG audio file"}, {2, "MPEG-4 video file"}, {8, "AAC audio file"}};
    // Files whose extension says nothing either, so that only the kind text decides.
    lib.rows = {song("A", "X", "id 1", 1, 1, "F00/X.ogg"), song("A", "X", "id 2", 1, 2, "F00/X.ogg"),
                song("A", "X", "id 8", 1, 8, "F00/X.ogg"), song("A", "X", "id 0", 1, 0, "F00/X.ogg"),
                song("A", "X", "id 5 (none)", 1, 5, "F00/X.ogg")};
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_library.TrackCount, 5);
    const struct {
        const char* title;
        int kind;
    } expected[] = {{"id 1", 1}, {"id 2", 2}, {"id 8", 1}, {"id 0", 0}, {"id 5 (none)", 0}};
    for (const auto& e : expected) {
        const TrackRecord* track = findTrack(m_library, QString::fromUtf8(e.title));
        ASSERT_NE(track, nullptr) << e.title;
        EXPECT_EQ(track->Kind, e.kind) << e.title;
    }
}

TEST_F(SqliteReaderTest, AnEmptyKindTableGivesKindZeroAndStillLoads)
{
    SqliteLibrary lib;
    // With no kind text, and an extension that decides nothing, only 0 is left. An empty table is
    // no failure, whereas a missing one is Error 1 in the failure cases below.
    lib.kinds = {};
    lib.rows = {song("A", "X", "t", 1, 1, "F00/X.ogg")};
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty());
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Kind, 0);
}

TEST_F(SqliteReaderTest, NumbersAreReadAsStoredAndSizesAsUnsigned32Bit)
{
    SqliteLibrary lib;
    // A size above 2^31 - 1 may be stored as a negative 32-bit number, and the reader adds 2^32 to
    // it: -1294967296 + 4294967296 = 3000000000, and -1 becomes 4294967295. The same range stored
    // as a positive number is taken as it is.
    lib.rows = {song("A", "X", "negative", -1294967296), song("A", "X", "positive big", 3000000001),
                song("A", "X", "minus one", -1), song("A", "X", "null size", 0)};
    lib.rows[3].fileSize = QVariant();
    lib.rows[0].trackNumber = 7;
    // A NULL number reads as 0, as the NULL size in the row above does.
    lib.rows[1].trackNumber = QVariant();
    write(lib);
    load();

    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    const struct {
        const char* title;
        qint64 size;
        qint32 number;
    } expected[] = {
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
    // The sum is 10294967296, more than 32 bits can hold, so the total has to be kept in 64 bits
    // although each size fits in 32.
    EXPECT_EQ(m_library.TotalSize, 3000000000LL + 3000000001LL + 4294967295LL);
}

TEST_F(SqliteReaderTest, NumbersThatDoNotFit32BitsAreOverflowAndKeepTheTracksBefore)
{
    struct Case {
        const char* name;
        const char* column;
        qint64 value;
    };
    // Track numbers have to fit a signed 32-bit integer, while sizes may run from -2^31 up to 2^32
    // - 1. Each track number and size here is one step outside its range: 2147483648 is already
    // too much for a track number, but a size fails only at 4294967296.
    const Case cases[] = {
        {"track number 2^31", "trackNumber", 2147483648LL}, {"track number below -2^31", "trackNumber", -2147483649LL},
        {"file size 2^32", "fileSize", 4294967296LL},       {"file size below -2^31", "fileSize", -2147483649LL},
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
        // A new host, so that the single error and the highest progress value belong to this case
        // alone.
        m_host = RecordingReaderHost{};
        load();

        // The load stops at the bad row. B leaves only the error, C is not read, and the track of
        // A stays in the tree and in the totals.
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
    // The status keeps its first text, because no row comes along to replace it with a percentage.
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
    // Eight rows, because 100 / 8 = 12.5 is exact in binary, which makes every second step a true
    // tie. Rounding halves up would show 13% and 63% where 12% and 62% are expected; 37.5 and 87.5
    // give the same result either way.
    for (int i = 0; i < 8; ++i)
        lib.rows.push_back(song("A", "X", QByteArray::number(i).constData()));
    write(lib);
    // While the window is minimised the caption carries the progress too, so the caption history
    // has to be the status history plus the final return to the plain name.
    m_host.minimized = true;
    m_host.caption = QStringLiteral("Quillet");
    load();

    EXPECT_EQ(m_host.progressMaximum, 8);
    EXPECT_EQ(m_host.highestProgressValue, 8);
    // 100 / 8 × k: 12.5 → 12, 37.5 → 38, 62.5 → 62, 87.5 → 88.
    const QStringList statuses = {"Please wait...",       "Loading music... 12%", "Loading music... 25%",
                                  "Loading music... 38%", "Loading music... 50%", "Loading music... 62%",
                                  "Loading music... 75%", "Loading music... 88%", "Loading music... 100%"};
    EXPECT_EQ(m_host.statusHistory, statuses);
    QStringList captions = statuses;
    captions << "Quillet";
    EXPECT_EQ(m_host.captionHistory, captions);  // minimised: the caption follows the status
    // One repaint comes before the rows and one with each of the eight rows, every one of which
    // changes the percentage here.
    EXPECT_EQ(m_host.windowRepaints, 1 + 8);
    EXPECT_EQ(m_host.deviceListRepaints, 1);
    expectEndStep();
}

TEST_F(SqliteReaderTest, SetsTheStatusOnlyWhenThePercentageChanges)
{
    SqliteLibrary lib;
    // With 300 rows a percentage lasts for about three of them. Row 1 is 0.33 and shows 0%, row 2
    // is 0.67 and shows 1%, and rows 3 and 4 (1.0 and 1.33) change nothing. That leaves 101
    // different values, 0 to 100, instead of 300 updates.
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
    // Just past 32767, the largest signed 16-bit number, so a counter or index of that width would
    // overflow. The rows alternate between two artists, and each has to gather 16385 tracks.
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
    // The databases are written straight into a folder spelled unlike the usual one, and the two
    // renames below do the same for the file names. On a file system that tells letter case apart,
    // opening the usual names would find nothing, so the reader has to match each part of the path
    // by itself.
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
    // Put into an SQLite URI unescaped, "?" would begin the parameters, "#" would cut the path
    // off, "%41" would turn into "A" and "&mode=rw" could pass as an option. The quote would end
    // an SQL string. The folder has to be found under exactly this name.
    const QString odd = root() + QString::fromUtf8("/a?b#c%41 d&mode=rw é'q");
    ASSERT_TRUE(QDir().mkpath(odd));
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "t")};
    const QString error = test::writeSqliteIpod(odd, lib);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Called directly, because load() reads from root() and the library lies one folder deeper
    // here. The track's path must come back with the odd folder name unchanged.
    LoadSQLiteLibrary(odd, m_library, m_host);
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_library.TrackCount, 1);
    EXPECT_EQ(m_library.Artists[0].Albums[0].Tracks[0].Path.toString(), odd + "/iPod_Control/Music/F00/X.mp3");
}

TEST_F(SqliteReaderTest, FailuresTakeTheErrorPathWithSqlitesCodeAndMessage)
{
    struct Case {
        const char* name;
        QStringList librarySql;
        QStringList locationsSql;
        QString expected;
    };
    // Each case starts from a well-formed library and breaks one thing by SQL. Error 1 is SQLite's
    // general error code and comes with SQLite's own message. Error 9 is the reader's answer when
    // base_location opens and can be queried but has no row, or no second column, to take a value
    // from.
    const Case cases[] = {
        {"no kind table", {"DROP TABLE location_kind_map"}, {}, "Error 1: no such table: location_kind_map"},
        {"no item table", {"DROP TABLE item"}, {}, "Error 1: no such table: item"},
        {"no location table", {}, {"DROP TABLE location"}, "Error 1: no such table: location"},
        {"no base_location table", {}, {"DROP TABLE base_location"}, "Error 1: no such table: base_location"},
        {"no album column", {"ALTER TABLE item DROP COLUMN album"}, {}, "Error 1: no such column: item.album"},
        {"no file_size column",
         {},
         {"ALTER TABLE location DROP COLUMN file_size"},
         "Error 1: no such column: location.file_size"},
        {"no kind column",
         {"CREATE TABLE k2 (id INTEGER)", "DROP TABLE location_kind_map", "ALTER TABLE k2 RENAME TO location_kind_map"},
         {},
         "Error 1: no such column: kind"},
        {"base_location without rows", {}, {"DELETE FROM base_location"}, "Error 9: Subscript out of range"},
        {"base_location with one column",
         {},
         {"CREATE TABLE b2 (path TEXT)", "INSERT INTO b2 VALUES ('x')", "DROP TABLE base_location",
          "ALTER TABLE b2 RENAME TO base_location"},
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
        // The one good row must not show up either: these failures end the load before a track is
        // counted.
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
        const char* expected;  // the message; %1 is the file's path
    };
    // The numbers are SQLite's result codes: 26 for a file that is no database, 14 for one that
    // cannot be opened. An empty file counts as a valid database without tables, so it opens, and
    // the load fails only at the first table asked for, with Error 1.
    const Case cases[] = {
        {"Library.itdb is text", "Library.itdb", "this is not a database, just some text to fill a page",
         "Error 26: The iPod's database could not be read. %1: file is not a database"},
        {"Locations.itdb is text", "Locations.itdb", "this is not a database, just some text to fill a page",
         "Error 26: The iPod's database could not be read. %1: file is not a database"},
        {"Locations.itdb is missing", "Locations.itdb", nullptr,
         "Error 14: The iPod's database could not be read. %1: unable to open database"},
        {"Library.itdb is missing", "Library.itdb", nullptr,
         "Error 14: The iPod's database could not be read. %1: unable to open database file"},
        {"Library.itdb is empty", "Library.itdb", "", "Error 1: no such table: location_kind_map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteLibrary lib;
        lib.rows = {song("A", "X", "t")};
        write(lib);
        const QString path = test::sqliteFolder(root()) + "/" + c.file;
        ASSERT_TRUE(QFile::remove(path));
        // An empty text still creates the file; only nullptr leaves it missing.
        if (c.contents) {
            // The file object goes out of scope at the end of this block, which flushes and closes
            // it before load() reads the database.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contents);
        }
        m_host = RecordingReaderHost{};
        load();
        ASSERT_EQ(m_host.errors.size(), 1);
        // The last case has no %1 in its text. QString::arg then returns the text unchanged and
        // only logs a warning.
        EXPECT_EQ(m_host.errors[0], QString::fromUtf8(c.expected).arg(path));
        EXPECT_EQ(m_library.TrackCount, 0);
        expectEndStep();
    }
}

TEST_F(SqliteReaderTest, DoesNotFollowViewsAFileMightDefine)
{
    // A view that never ends must not hang the load: views in the device's files are not run.
    SqliteLibrary lib;
    // The view takes the table's name and offers its main columns, so a reader that followed it
    // would get rows. UNION ALL without a limit produces them forever, and sorting them would
    // never finish.
    lib.librarySql = {"DROP TABLE item",
                      "CREATE VIEW item AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                      "SELECT x AS pid, 'T' AS title, 'A' AS artist, 'X' AS album, 0 AS track_number FROM n"};
    write(lib);
    load();
    ASSERT_EQ(m_host.errors.size(), 1);
    // Only the code is fixed here; the wording after it is left open.
    EXPECT_TRUE(m_host.errors[0].startsWith(QLatin1String("Error 1: "))) << m_host.errors[0].toStdString();
    EXPECT_EQ(m_library.TrackCount, 0);
    expectEndStep();
}

// One line for each entry below the folder, hidden ones included: path, size and time of last
// change. Subfolders are listed as well, and creating or deleting a file changes its folder's
// time, so even a file that existed only during the load normally shows up. The lines are sorted
// because QDirIterator promises no order.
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
            // WAL mode is recorded in the database file itself, so the reader meets it again on
            // opening. An ordinary connection would then create -wal and -shm files beside the
            // database, which the comparison of listings would reveal.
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
    // In WAL mode an ordinary open wants to create its shared-memory file beside the database,
    // which a read-only mount does not allow. The load has to manage without it.
    lib.librarySql = {"PRAGMA journal_mode = WAL"};
    write(lib);
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    // Declared after mountPoint, so it is destroyed first, before that folder is removed. Where
    // the mount cannot be made, the test is skipped with the reason instead of failing.
    test::ScopedMount mount = test::ScopedMount::readOnlyBind(root(), mountPoint.path());
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    LoadSQLiteLibrary(mountPoint.path(), m_library, m_host);
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, 2);
}

// An unset value prints as "-" and not as 0, so a comparison can tell a count of 0 from no count
// at all.
template <typename T> QString optionalText(const std::optional<T>& value)
{
    if (!value)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, bool>)
        return *value ? QStringLiteral("true") : QStringLiteral("false");
    else
        return QString::number(*value);
}

// Turns the value into a std::optional and uses the overload above, so fields of both sorts print
// alike.
template <typename T> QString optionalText(OptionalNumber<T> value)
{
    return optionalText(value.toOptional());
}

/// Every field of `d`, "-" for the unset ones: comparable and readable when a test fails.
std::string detailText(const TrackDetails& d)
{
    // Tests that compare these texts see only the fields listed here. A field added to
    // TrackDetails has to be added to this list too, or a wrong value in it goes unnoticed.
    return QStringList{d.Genre,
                       d.Composer,
                       d.AlbumArtist,
                       optionalText(d.Year),
                       optionalText(d.DiscNumber),
                       optionalText(d.DiscCount),
                       optionalText(d.TrackCount),
                       optionalText(d.Compilation),
                       optionalText(d.Rating),
                       optionalText(d.PlayCount),
                       optionalText(d.SkipCount),
                       optionalText(d.LastPlayed),
                       optionalText(d.DateAdded),
                       optionalText(d.DurationMs),
                       optionalText(d.MediaType),
                       optionalText(d.ArtworkId)}
        .join(QLatin1Char('|'))
        .toStdString();
}

/// The details of the track titled `title`, through its DetailIndex.
const TrackDetails* detailsOf(const Library& library, const QString& title)
{
    // Gives null for an unknown title and for an index outside Details. The test for a negative
    // index has to come before the cast, which would turn -1 into a huge number.
    const TrackRecord* track = findTrack(library, title);
    if (!track || track->DetailIndex < 0 || static_cast<size_t>(track->DetailIndex) >= library.Details.size())
        return nullptr;
    return &library.Details[static_cast<size_t>(track->DetailIndex)];
}

// 2020-01-01 00:00 UTC, counted from 2001 as the library stores it and from 1970 as Details keeps it.
constexpr qint64 k2020From2001 = 599529600;
// The two starting points are 978307200 seconds apart: 599529600 + 978307200 = 1577836800. A
// stored -978307200 therefore falls on 0 counted from 1970, and the reader takes it as no date.
constexpr qint64 k2020From1970 = 1577836800;

TEST_F(SqliteReaderTest, DetailsAreReadBesideTheTree)
{
    SqliteLibrary lib;
    lib.genres = {{1, "Rock"}, {7, "Hörbuch"}};
    SqliteRow full = song("A", "X", "full");
    full.year = 1998;
    full.discNumber = 2;
    full.discCount = 3;
    full.trackCount = 11;
    // The length is stored as a floating-point number and comes out as whole milliseconds, 241373.
    full.totalTimeMs = 241373.0;
    full.isCompilation = 1;
    full.albumArtist = "Various";
    full.composer = "Mara Quill";
    full.genreId = 7;
    full.mediaKind = 1;
    full.artworkCacheId = 101;
    full.dateCreated = k2020From2001 - 86400;
    SqliteRow bare = song("A", "X", "bare");  // every detail column NULL
    SqliteRow unset = song("A", "X", "zeros and nonsense");
    unset.year = 0;
    unset.discNumber = -1;
    unset.trackCount = 0;
    unset.totalTimeMs = 0.0;
    // The only zero in this row that is an answer: it reads as false, while the year, track count,
    // length and artwork id of 0 read as unset.
    unset.isCompilation = 0;
    unset.genreId = 99;  // no such genre
    unset.artworkCacheId = 0;
    unset.dateCreated = -978307200;  // libgpod's "no date"
    lib.rows = {full, bare, unset, song("A", "X", "no stats row"), song("A", "X", "largest counts")};
    lib.writeDynamic = true;
    // Each entry is the track's id, rating, play count, skip count and time last played. A rating
    // of 80 reads as 4, at 20 to a step. There is no entry for index 3, which is the track titled
    // "no stats row".
    lib.stats = {{sqlitePid(0), 80, 12, 3, k2020From2001},
                 {sqlitePid(1), 0, 0, 0, -978307200},
                 {sqlitePid(2), 150, -4, QVariant(), 0},
                 {sqlitePid(4), QVariant(), qint64{4294967295}, qint64{4294967296}, 0}};
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_library.Details.size(), 5u);

    const TrackDetails* d = detailsOf(m_library, "full");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Genre, QStringLiteral("Hörbuch"));
    EXPECT_EQ(d->Year, 1998);
    EXPECT_EQ(d->DiscNumber, 2);
    EXPECT_EQ(d->DiscCount, 3);
    EXPECT_EQ(d->TrackCount, 11);
    EXPECT_EQ(d->DurationMs, 241373);
    EXPECT_EQ(d->Compilation, true);
    EXPECT_EQ(d->AlbumArtist, QStringLiteral("Various"));
    EXPECT_EQ(d->Composer, QStringLiteral("Mara Quill"));
    EXPECT_EQ(d->MediaType, 1u);
    EXPECT_EQ(d->ArtworkId, 101u);
    EXPECT_EQ(d->DateAdded, k2020From1970 - 86400);
    EXPECT_EQ(d->Rating, 4);
    EXPECT_EQ(d->PlayCount, 12);
    EXPECT_EQ(d->SkipCount, 3);
    EXPECT_EQ(d->LastPlayed, k2020From1970);

    d = detailsOf(m_library, "bare");
    ASSERT_NE(d, nullptr);
    TrackDetails counted;  // counts of 0 are counts
    counted.PlayCount = 0;
    counted.SkipCount = 0;
    // Comparing the whole text also shows that the rating of 0 and the no-date value of this track
    // came out unset.
    EXPECT_EQ(detailText(*d), detailText(counted));  // counts of 0 are counts

    d = detailsOf(m_library, "zeros and nonsense");
    ASSERT_NE(d, nullptr);
    TrackDetails notCompilation;  // rating 150 and a count of -4 read as unset
    notCompilation.Compilation = false;
    // The last-played value of 0, which would mean the start of 2001, has to be unset as well, as
    // does the NULL skip count.
    EXPECT_EQ(detailText(*d), detailText(notCompilation));

    d = detailsOf(m_library, "no stats row");
    ASSERT_NE(d, nullptr);
    // Without a row in item_stats even the counts stay unset, unlike the zeros of "bare".
    EXPECT_EQ(detailText(*d), detailText(TrackDetails{}));

    d = detailsOf(m_library, "largest counts");
    ASSERT_NE(d, nullptr);
    TrackDetails largest;  // the device's counts are unsigned 32-bit: 2^32 - 1 is one, 2^32 is none
    largest.PlayCount = 4294967295u;
    EXPECT_EQ(detailText(*d), detailText(largest));
}

TEST_F(SqliteReaderTest, LibrariesWithoutTheDetailTablesOrColumnsStillLoad)
{
    struct Case {
        const char* name;
        QStringList librarySql;
        bool dynamic;
        QStringList dynamicSql;
        const char* dynamicContents = nullptr;  // written over Dynamic.itdb
    };
    // The item, location and kind tables are required, as the failure cases above show. What is
    // taken away here only adds details, so each case has to load its track without reporting an
    // error, even when Dynamic.itdb is missing or unreadable.
    const Case cases[] = {
        {"no detail columns",
         {"ALTER TABLE item DROP COLUMN year", "ALTER TABLE item DROP COLUMN genre_id",
          "ALTER TABLE item DROP COLUMN is_compilation", "ALTER TABLE item DROP COLUMN composer"},
         true,
         {}},
        {"no genre_map, no container, no item_to_container",
         {"DROP TABLE genre_map", "DROP TABLE container", "DROP TABLE item_to_container"},
         true,
         {}},
        {"no Dynamic.itdb", {}, false, {}},
        {"Dynamic.itdb without item_stats", {}, true, {"DROP TABLE item_stats"}},
        {"item_stats without its counts",
         {},
         true,
         {"ALTER TABLE item_stats DROP COLUMN user_rating", "ALTER TABLE item_stats DROP COLUMN play_count_user"}},
        {"Dynamic.itdb is no database", {}, true, {}, "this is not a database, just some text to fill a page"},
        {"Dynamic.itdb is empty", {}, true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the databases of the case before, so that the case without Dynamic.itdb cannot
        // find one left over from an earlier round.
        QDir(test::sqliteFolder(root())).removeRecursively();
        SqliteLibrary lib;
        SqliteRow row = song("A", "X", "t");
        row.year = 2001;
        row.genreId = 1;
        lib.genres = {{1, "Rock"}};
        lib.rows = {row};
        lib.librarySql = c.librarySql;
        lib.writeDynamic = c.dynamic;
        lib.dynamicSql = c.dynamicSql;
        lib.stats = {{sqlitePid(0), 60, 5, 1, k2020From2001}};
        write(lib);
        // This has to follow write(), whose own Dynamic.itdb it replaces. An empty text counts as
        // contents and leaves a file of zero bytes.
        if (c.dynamicContents)
            test::writeFile(test::sqliteFolder(root()) + "/Dynamic.itdb", QByteArray(c.dynamicContents));
        m_host = RecordingReaderHost{};
        load();
        EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(m_library.TrackCount, 1);
        // The track still gets its entry in Details, even when there is little or nothing to put
        // into it.
        ASSERT_EQ(m_library.Details.size(), 1u);
        EXPECT_TRUE(m_library.Playlists.empty());
    }
}

TEST_F(SqliteReaderTest, KindTextsInAnyLanguageFallBackOnTheMediaKindThenTheExtension)
{
    struct Case {
        const char* kind;
        QVariant mediaKind;
        const char* location;
        int expected;
    };
    const Case cases[] = {
        {"MPEG audio file", 2, "F00/A.m4v", 1},           // a known text wins
        {"MPEG-Audiodatei", 1, "F00/B.bin", 1},           // German, music
        {"QuickTime Filmdatei", 2, "F00/C.bin", 2},       // German, movie
        {"Fichier vidéo MPEG-4", 0x20, "F00/D.bin", 2},   // French, music video
        {"MPEG-4 ビデオファイル", 0x40, "F00/E.bin", 2},  // Japanese, TV show
        {"Podcast-Video", 6, "F00/F.bin", 2},             // video podcast: video wins
        {"Podcast", 4, "F00/G.bin", 1},
        {"Hörbuch", 8, "F00/H.bin", 1},
        {"Fichier audio AAC", 0, "F00/I.m4a", 1},  // media kind says nothing: extension
        {"Fichier audio MPEG", QVariant(), "F00/J.MP3", 1},
        {"Filmdatei", 0, "F00/K.mov", 2},
        {"MPEG-4-Datei", 0, "F00/L.mp4", 0},    // .mp4 alone decides nothing
        {"Klingelton", 16384, "F00/M.bin", 0},  // a ringtone: neither
    };
    SqliteLibrary lib;
    // Drops the fixture's own kinds, so that each id from 1 upwards stands for the text of exactly
    // one case.
    lib.kinds.clear();
    qint64 id = 1;
    for (const Case& c : cases) {
        lib.kinds.emplace_back(id, QString::fromUtf8(c.kind));
        // The location serves as the title too. It differs in every case, so findTrack can pick
        // out the right track below, whatever order the rows are read in.
        SqliteRow row = song("A", "X", c.location, 1, id, c.location);
        row.mediaKind = c.mediaKind;
        lib.rows.push_back(row);
        ++id;
    }
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    for (const Case& c : cases) {
        const TrackRecord* track = findTrack(m_library, QString::fromUtf8(c.location));
        ASSERT_NE(track, nullptr) << c.location;
        EXPECT_EQ(track->Kind, c.expected) << c.kind << " " << c.location;
    }
}

/// The playlists as names and track titles, for comparisons.
std::vector<std::pair<QString, QStringList>> playlistTitles(const Library& library)
{
    // Playlists refer to tracks by DetailIndex, while titles are kept in the tree. One walk over
    // the tree turns the index round into a table from detail to track, with null where no track
    // claims an entry.
    std::vector<const TrackRecord*> byDetail(library.Details.size(), nullptr);
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                if (track.DetailIndex >= 0 && static_cast<size_t>(track.DetailIndex) < byDetail.size())
                    byDetail[static_cast<size_t>(track.DetailIndex)] = &track;
    std::vector<std::pair<QString, QStringList>> lists;
    for (const PlaylistRecord& p : library.Playlists) {
        QStringList titles;
        // An index that leads nowhere becomes a visible text, so a wrong reference fails the
        // comparison instead of crashing the test.
        for (qint32 i : p.Tracks)
            titles << (i >= 0 && static_cast<size_t>(i) < byDetail.size() && byDetail[static_cast<size_t>(i)]
                           ? byDetail[static_cast<size_t>(i)]->Title
                           : QStringLiteral("<bad reference>"));
        lists.emplace_back(p.Name, titles);
    }
    return lists;
}

TEST_F(SqliteReaderTest, PlaylistsComeInTheIPodsOrderWithoutTheMaster)
{
    SqliteLibrary lib;
    lib.rows = {song("A", "X", "a"), song("B", "Y", "b"), song("C", "Z", "c")};
    const qint64 a = sqlitePid(0), b = sqlitePid(1), c = sqlitePid(2);
    // Ids and positions (the fifth value) disagree: "First" has id 90 and position 1, "Second" id
    // 10 and position 2, so ordering by id would swap them. The third value marks hidden lists, of
    // which only the one with 11 in the fourth is kept. A 1 at the end marks a folder. The bytes
    // of "Smart" are given with their length because they contain a zero.
    lib.containers = {
        {50, "Library", 1, 0, 0, {}, {}},  // the master playlist
        {10, "Second", 0, 0, 2, {}, {}},
        {90, "First", 0, 0, 1, {}, {}},
        {30, "Podcasts", 1, 11, 3, {}, {}},          // hidden, but the iPod shows it
        {40, "Genius leftovers", 1, 26, 4, {}, {}},  // another hidden list of the device's own
        {60, "A folder", 0, 0, 5, {}, 1},
        {70, "Smart", 0, 0, 6, QByteArray("SLst\x00\x01", 6), {}},
        {80, "Empty", 0, 0, 7, {}, {}},
    };
    // Each entry is playlist, track and position. For playlist 10 the positions give a, 4242, c,
    // a. No track has the id 4242, so it drops out without leaving a gap, while the repeated a
    // stays: a, c, a.
    lib.memberships = {
        {50, a, 0},    {50, b, 1}, {50, c, 2}, {10, c, 2}, {10, a, 0},
        {10, 4242, 1}, {10, a, 3},  // out of order, an unknown item, a repeat
        {90, b, 0},    {30, c, 0}, {40, a, 0}, {70, b, 0}, {70, a, 1},
    };
    write(lib);
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    // Five of the eight containers remain: "Library", "Genius leftovers" and "A folder" are left
    // out. An empty playlist is kept, with no titles.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"First", {"b"}}, {"Second", {"a", "c", "a"}}, {"Podcasts", {"c"}}, {"Smart", {"b", "a"}}, {"Empty", {}},
    };
    EXPECT_EQ(playlistTitles(m_library), expected);
    ASSERT_EQ(m_library.Playlists.size(), 5u);
    const bool podcast[] = {false, false, true, false, false};
    const bool smart[] = {false, false, false, true, false};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_library.Playlists[i].Podcast, podcast[i]) << i;
        EXPECT_EQ(m_library.Playlists[i].Smart, smart[i]) << i;
    }
}

TEST_F(SqliteReaderTest, AMissingDatabaseIsNamedByItsPlainPath)
{
    // The message has to name the file as it is on disk. The database folder has a space in its
    // name, which would appear as %20 if the path were taken from a URI.
    const std::pair<const char*, const char*> cases[] = {
        {"Locations.itdb", "Error 14: The iPod's database could not be read. %1: unable to open database"},
        {"Library.itdb", "Error 14: The iPod's database could not be read. %1: unable to open database file"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        SqliteLibrary lib;
        lib.rows = {song("A", "X", "t")};
        write(lib);
        const QString path = test::sqliteFolder(root()) + "/" + file;
        ASSERT_TRUE(QFile::remove(path));
        m_host = RecordingReaderHost{};
        load();
        ASSERT_EQ(m_host.errors.size(), 1);
        EXPECT_EQ(m_host.errors[0].toStdString(), QString::fromUtf8(message).arg(path).toStdString());
    }
}

/// Copies the files of `from` (a database folder) into `to`, which is created.
void copyFolder(const QString& from, const QString& to)
{
    // ASSERT can be used only in functions that return void, as this one does. QFile::copy does
    // not overwrite, so the target folder must not hold files of these names yet. Subfolders are
    // not copied.
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name)) << name.toStdString();
}

SqliteLibrary titledLibrary(int tracks, const QString& prefix)
{
    SqliteLibrary lib;
    lib.pageSize = 512;  // many pages, so a change touches many of them
    // The number is padded to three digits, so that "Song 009" sorts before "Song 010" as text.
    // expectedTitles() relies on this: it does not sort, while titles() does. From 1000 tracks on,
    // the two orders would differ.
    for (int i = 0; i < tracks; ++i)
        lib.rows.push_back(
            song("A", "X", qPrintable(QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0')))));
    return lib;
}

class SqliteHalfWrittenTest : public SqliteReaderTest {
  protected:
    void SetUp() override
    {
        // The override replaces the base version, so the check of the iPod folder has to be called
        // by name.
        SqliteReaderTest::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        // The private copy goes under TMPDIR: a folder of the test's own, checked empty after.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    // The environment belongs to the whole process. Without this, later tests would be sent to a
    // folder that is removed together with this fixture.
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    // Names of the top level only, hidden ones included. That is enough to notice a private copy
    // that was left behind.
    QStringList tmpEntries() const
    {
        return QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList titles() const
    {
        QStringList t;
        for (const ArtistRecord& artist : m_library.Artists)
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    t << track.Title;
        t.sort();
        return t;
    }

    // Builds the titles with the same function that filled the database, so the two cannot drift
    // apart.
    static QStringList expectedTitles(int tracks, const QString& prefix)
    {
        QStringList t;
        for (const SqliteRow& row : titledLibrary(tracks, prefix).rows)
            t << row.title.toString();
        return t;
    }

    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
};

TEST_F(SqliteHalfWrittenTest, AHotJournalIsRolledBackInAPrivateCopy)
{
    constexpr int kTracks = 120;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The interrupted sync runs on a database outside the iPod folder. Only its files, as they
    // stand in mid-transaction, are copied into that folder, and no open connection points there
    // during the load.
    const QString original = scratch.path() + "/db";
    ASSERT_TRUE(test::writeSqliteDatabases(original, titledLibrary(kTracks, "Song")).isEmpty());
    const QByteArray before = test::readFile(original + "/Library.itdb");

    // A sync that dies in the middle of its transaction: the changed pages are already in the
    // database (the tiny cache spills them), the journal holds the old ones. The files are
    // taken in that state, as a pulled cable leaves them.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(original + "/Library.itdb").constData(), &raw), SQLITE_OK);
    // Owns the connection from here on, so it is closed even if an ASSERT below leaves the test
    // early.
    SqliteDatabase db(raw);
    // Each of the 120 titles grows by more than 80 characters, far more than a cache of two
    // 512-byte pages can hold. SQLite therefore has to write changed pages into the file before
    // any commit, and first saves the old ones in the journal.
    ASSERT_EQ(sqlite3_exec(db.get(),
                           "PRAGMA cache_size = 2; BEGIN; "
                           "UPDATE item SET title = 'Half-written ' || hex(randomblob(40)) || title",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFileInfo::exists(original + "/Library.itdb-journal"));
    // Without a spill the database file would still be the old one, and the test would pass
    // without any rollback having taken place.
    ASSERT_NE(test::readFile(original + "/Library.itdb"), before) << "the cache did not spill";
    // The copy has to be taken before the ROLLBACK below, which puts the old pages back and ends
    // the journal.
    copyFolder(original, test::sqliteFolder(root()));
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    db.reset();

    const QStringList folderBefore = listing(root());
    const QStringList tmpBefore = tmpEntries();
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, kTracks);
    // A reader that passed over the journal would find titles beginning with "Half-written", or a
    // damaged database. The plain "Song" titles show that the old pages were put back.
    EXPECT_EQ(titles(), expectedTitles(kTracks, "Song"));
    EXPECT_EQ(listing(root()), folderBefore);  // the journal stays hot on the iPod: nothing written
    EXPECT_EQ(tmpEntries(), tmpBefore);        // the private copy is gone
}

TEST_F(SqliteHalfWrittenTest, AWriteAheadLogIsAppliedInAPrivateCopy)
{
    constexpr int kTracks = 40;
    ASSERT_TRUE(test::writeSqliteIpod(root(), titledLibrary(kTracks, "Old")).isEmpty());
    const QString library = test::sqliteFolder(root()) + "/Library.itdb";

    // A sync that committed into the log and never check-pointed it into the database.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(library).constData(), &raw), SQLITE_OK);
    SqliteDatabase db(raw);
    // Closing the last connection normally moves the log into the database and deletes it. This
    // setting keeps the -wal file, and wal_autocheckpoint = 0 below stops SQLite from doing the
    // same during the update.
    ASSERT_EQ(sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    // SQL counts characters from 1, so substr(title, 4) of "Old 007" is " 007" and the new title
    // is "New 007". The titles change only in the log, while the database file still holds the old
    // ones.
    ASSERT_EQ(sqlite3_exec(db.get(),
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                           "UPDATE item SET title = 'New' || substr(title, 4)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closes the connection, so that the log is complete on disk and nothing holds the files
    // during the load.
    db.reset();
    QFile::remove(library + "-shm");  // an index in shared memory does not outlive the device
    // Makes sure there is something in the log to apply; otherwise the preparation has failed, not
    // the reader.
    ASSERT_GT(QFileInfo(library + "-wal").size(), 0);

    const QStringList folderBefore = listing(root());
    const QStringList tmpBefore = tmpEntries();
    load();
    EXPECT_TRUE(m_host.errors.isEmpty()) << m_host.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_library.TrackCount, kTracks);
    // "Old" titles here would mean that the database was read without its log.
    EXPECT_EQ(titles(), expectedTitles(kTracks, "New"));
    EXPECT_EQ(listing(root()), folderBefore);
    EXPECT_EQ(tmpEntries(), tmpBefore);  // the private copy is gone
}

TEST_F(SqliteHalfWrittenTest, WithoutAUsableTemporaryFolderTheLoadFailsAndWritesNothing)
{
    ASSERT_TRUE(test::writeSqliteIpod(root(), titledLibrary(3, "Song")).isEmpty());
    // A journal beside either database is enough to make the load need a private copy, and with it
    // a temporary folder. Library.itdb has none here, so this also covers the second file.
    test::writeFile(test::sqliteFolder(root()) + "/Locations.itdb-journal", QByteArray(512, '\0'));
    test::writeFile(m_tmp.path() + "/a file", "x");
    const struct {
        const char* name;
        QString tmpdir;
        const char* error;
    } cases[] = {
        {"TMPDIR names no folder", m_tmp.path() + "/no such folder", "Error 76: no temporary folder"},
        {"TMPDIR is a file", m_tmp.path() + "/a file", "Error 76: no temporary folder"},
        {"TMPDIR is on the iPod", root() + "/iPod_Control", "Error 76: the temporary folder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("TMPDIR", c.tmpdir.toUtf8());
        const QStringList folderBefore = listing(root());
        // This looks into the fixture's own folder, not the one TMPDIR now names, and finds "a
        // file" there both times. A load that fell back on another place on the iPod would show up
        // in the listing of root().
        const QStringList tmpBefore = tmpEntries();
        m_host = RecordingReaderHost{};
        load();
        ASSERT_EQ(m_host.errors.size(), 1);
        // Only the beginning is compared, because the message about a folder on the iPod goes on
        // after these words.
        EXPECT_TRUE(m_host.errors[0].startsWith(QLatin1String(c.error))) << m_host.errors[0].toStdString();
        EXPECT_EQ(m_library.TrackCount, 0);
        EXPECT_EQ(listing(root()), folderBefore);
        EXPECT_EQ(tmpEntries(), tmpBefore);
        expectEndStep();
    }
}

}  // namespace
}  // namespace quillet
