// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli on damaged iPods: a SQLite library cut short, FIFOs where files belong, database
// files too short for their header, and the private copies that killed loads leave behind.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_artwork_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/media_files.h"
#include "support/special_files.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

using test::CliRun;
using test::runQuilletCli;

// Long enough for a busy machine; a command stuck on a FIFO never ends at all.
constexpr int kLimitMs = 120000;

// Special files such as FIFOs and dangling links are listed only because of QDir::System, so a
// leftover of any kind shows up. The result is sorted by name, which lets a caller compare it with
// a sorted list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// TMPDIR pointed at a folder of the test's own while it lives, for the commands it runs.
class ScopedTmpdir {
  public:
    // The variable is set in this process and inherited by commands started afterwards, so the
    // object has to exist before the run it is meant for.
    ScopedTmpdir() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~ScopedTmpdir() { qputenv("TMPDIR", m_old); }
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;
    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

  private:
    // Members are built in this order before the constructor body runs, so this folder is created
    // under the earlier TMPDIR. It is removed after the destructor body has put the variable back.
    QTemporaryDir m_dir;
    QByteArray m_old;
};

class CliDamagedIPod : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works with an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The iPod and the destination are siblings, so a copy into dest() cannot show up in a
    // snapshot of root().
    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    QString dest() const { return m_dir.path() + QStringLiteral("/dest"); }

    /// 37 songs in 1 KiB pages.
    void writeSqliteSongs()
    {
        // Artists repeat every 4 songs and albums every 9, so song 10 is by Artist 2 on Album 1.
        // Song 36 is the first to share both artist and album with an earlier one, song 0.
        test::SqliteLibrary lib;
        lib.pageSize = 1024;
        for (int i = 0; i < 37; ++i) {
            test::SqliteRow row;
            row.title = QStringLiteral("Song %1 with a title long enough to fill the pages").arg(i);
            row.artist = QStringLiteral("Artist %1").arg(i % 4);
            row.album = QStringLiteral("Album %1").arg(i % 9);
            row.fileSize = 1000 + i;
            row.location = QStringLiteral("F00/SONG%1.mp3").arg(i);
            lib.rows.push_back(row);
        }
        const QString error = test::writeSqliteIpod(root(), lib);
        // A failed ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // Runs the list command between two snapshots of the iPod, so each test that lists also checks
    // that the tree is unchanged. The check is an EXPECT, so the run is still returned for the
    // caller's own checks.
    CliRun list()
    {
        const auto before = test::specialTreeSnapshot(root());
        CliRun run = runQuilletCli({QStringLiteral("list"), QStringLiteral("--tsv"), root()}, kLimitMs);
        EXPECT_EQ(test::specialTreeSnapshot(root()), before) << "the iPod is never written";
        return run;
    }

    QTemporaryDir m_dir;
};

// Partial damage gives status 1 together with the rows that could be read, unlike the status 3
// expected below when nothing loads.
TEST_F(CliDamagedIPod, ASqliteLibraryCutInsideItsLastPageListsWhatItHoldsAndFails)
{
    ASSERT_NO_FATAL_FAILURE(writeSqliteSongs());
    const QString library = test::sqliteFolder(root()) + QStringLiteral("/Library.itdb");
    const QByteArray whole = test::readFile(library);
    // SQLite files are whole pages long, so cutting 700 bytes from 1024-byte pages leaves 324
    // bytes of the last page and all the earlier ones intact.
    test::writeFile(library, whole.left(whole.size() - 700));

    const CliRun run = list();
    EXPECT_EQ(run.status, 1) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Error 62: Input past end of file: " + QFile::encodeName(library)))
        << run.err.constData();
    const qsizetype listed = run.out.count('\n') - 1;  // the lines below the header
    // Which rows are lost depends on what the last page held, so the count is checked as a range:
    // at least one song, and no more than the 37 written.
    EXPECT_GE(listed, 1) << run.out.constData();
    EXPECT_LE(listed, 37);
}

// Each case puts FIFOs in place of one kind of side file and expects the copy to finish with both
// songs copied and tagged, and status 0.
TEST_F(CliDamagedIPod, AFifoAmongTheSideFilesNeverHoldsACopyWithTags)
{
    if (!test::gpodAvailable())
        GTEST_SKIP() << "this build has no libgpod";
    const std::vector<test::GpodArtworkTrack> tracks = test::twoSongsSharingACover();
    // Every case starts from a freshly written iPod, since the case before left FIFOs in the tree.
    // The assertions inside leave only the lambda, so the loop checks for fatal failures around
    // the call.
    const auto makeIPod = [&] {
        QDir(root()).removeRecursively();
        const test::GpodArtworkResult written =
            test::writeGpodArtworkIPod(root(), test::GpodArtworkModel::Classic, tracks);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        // The database separates path parts with colons. Replacing them with slashes also turns
        // the leading colon into the separator after root().
        for (const test::GpodArtworkTrack& t : tracks)
            ASSERT_NO_FATAL_FAILURE(
                test::writeTone(root() + QString(t.track.ipodPath).replace(QLatin1Char(':'), QLatin1Char('/'))));
    };
    const struct {
        const char* name;
        const char* file;  // under the root; "*.ithmb" for every thumbnail file
    } cases[] = {
        {"ArtworkDB", "iPod_Control/Artwork/ArtworkDB"},
        {"thumbnail files", "*.ithmb"},
        {"SysInfoExtended", "iPod_Control/Device/SysInfoExtended"},
        {"Play Counts", "iPod_Control/iTunes/Play Counts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(makeIPod());
        QStringList fifos;
        if (std::string_view(c.file) == "*.ithmb") {
            const QString artwork = root() + QStringLiteral("/iPod_Control/Artwork/");
            for (const QString& name : QDir(artwork).entryList({QStringLiteral("*.ithmb")}, QDir::Files))
                fifos << artwork + name;
            // Without a match no FIFO would be made, and the case would pass without testing
            // anything.
            ASSERT_FALSE(fifos.isEmpty());
        } else {
            fifos << root() + QLatin1Char('/') + QString::fromUtf8(c.file);
        }
        // Opening a FIFO for reading normally blocks until a writer opens it, and none does here,
        // so a command that waits on one runs into kLimitMs.
        for (const QString& fifo : fifos)
            ASSERT_NO_FATAL_FAILURE(test::makeFifo(fifo));
        // Taken after the FIFOs are made, so they are part of the state that must be unchanged
        // after the copy.
        const auto before = test::specialTreeSnapshot(root());
        // Each case has its own destination, so files from an earlier case cannot be met as
        // existing ones and change the count of 2 copied.
        const QString to = dest() + QLatin1Char('/') + QString::fromUtf8(c.name);

        const CliRun run = runQuilletCli(
            {QStringLiteral("copy"), root(), to, QStringLiteral("--tags"), QStringLiteral("--yes")}, kLimitMs);
        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_TRUE(run.out.contains("Copied 2 files")) << run.out.constData();
        EXPECT_TRUE(run.out.contains("0 failed, 2 tagged")) << run.out.constData();
        const QStringList copied = test::filesUnder(to);
        for (const char* song : {"Artist/Album/01 Song 1.mp3", "Artist/Album/02 Song 2.mp3"})
            EXPECT_TRUE(copied.contains(QString::fromUtf8(song))) << copied.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(test::specialTreeSnapshot(root()), before);
    }
}

// Here a FIFO is fatal: SQLite's journal and write-ahead log can hold part of a database's state.
// The load ends with status 3 and names the side file, not the library.
TEST_F(CliDamagedIPod, AFifoBesideTheSqliteLibraryIsNamedAsNoRegularFile)
{
    ScopedTmpdir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const char* side : {"Library.itdb-journal", "Locations.itdb-wal"}) {
        SCOPED_TRACE(side);
        // Clears the previous round's FIFO, so that each round has just one and the error can only
        // be about that one.
        QDir(root()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(writeSqliteSongs());
        const QString fifo = test::sqliteFolder(root()) + QLatin1Char('/') + QString::fromUtf8(side);
        ASSERT_NO_FATAL_FAILURE(test::makeFifo(fifo));

        const CliRun run = list();
        EXPECT_EQ(run.status, 3) << run.err.constData();
        // The newline is part of the match, so the message must end right after the FIFO's path.
        EXPECT_TRUE(run.err.contains("Error 75: Not a regular file: " + QFile::encodeName(fifo) + "\n"))
            << run.err.constData();
        EXPECT_EQ(entriesOf(tmp.path()), QStringList{}) << "no private copy is left";
    }
}

// The short cases are true beginnings of a valid database, so they are wrong in length alone,
// while the random bytes are long enough but wrong in content.
TEST_F(CliDamagedIPod, ADatabaseTooShortForItsHeaderOrOfOtherBytesLoadsNothing)
{
    std::vector<test::ITunesTrack> tracks(1);
    tracks[0].title = QStringLiteral("Song");
    tracks[0].location = test::musicLocation(0, QStringLiteral("S.mp3"));
    const QByteArray plain = test::iTunesDBBytes(tracks);
    test::ITunesDBOptions packed;
    packed.compressed = true;
    const QByteArray compressed = test::iTunesDBBytes(tracks, packed);
    const QByteArray noise = test::randomBytes(1024, 7);

    const struct {
        const char* name;
        bool cdb;  // an iTunesCDB beside an empty iTunesDB, as the later nanos keep them
        QByteArray bytes;
    } cases[] = {
        {"1 byte", false, plain.left(1)},
        {"5 bytes", false, plain.left(5)},
        {"10 bytes", false, plain.left(10)},
        {"1 KB of random bytes", false, noise},
        {"an iTunesCDB cut to 5 bytes", true, compressed.left(5)},
        {"an iTunesCDB of random bytes", true, noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        const QString folder = root() + QStringLiteral("/iPod_Control/iTunes/");
        // The error must name this file. In the iTunesCDB cases that shows the compressed file was
        // the one tried, not the empty iTunesDB beside it.
        const QString database = folder + (c.cdb ? QStringLiteral("iTunesCDB") : QStringLiteral("iTunesDB"));
        test::writeFile(database, c.bytes);
        if (c.cdb)
            test::writeFile(folder + QStringLiteral("iTunesDB"), QByteArray());

        const CliRun run = list();
        EXPECT_EQ(run.status, 3) << run.err.constData();
        EXPECT_TRUE(run.err.contains("The iPod's database could not be read. " + QFile::encodeName(database) + ": "))
            << run.err.constData();
        // The whole output is compared: the header line is still printed, with no song below it.
        EXPECT_EQ(run.out, "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n");
    }
}

/// The id of a process that has ended: a child killed as a load may be, and reaped.
pid_t deadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    EXPECT_GT(child, 0);
    ::kill(child, SIGKILL);
    int status = 0;
    // Until it is reaped, a killed child stays as a zombie and its id still counts as an existing
    // process, so the wait must come before the id is used as a dead one.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return child;
}

// Four entries differ in one respect each: a dead process's folder, a live one's, one without an
// id, and a link bearing the dead id. Only the first may go.
TEST_F(CliDamagedIPod, ALoadRemovesThePrivateCopiesOfKilledProcessesOnly)
{
    ScopedTmpdir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_NO_FATAL_FAILURE(writeSqliteSongs());
    // A journal beside the library: this load, too, reads a private copy.
    test::writeFile(test::sqliteFolder(root()) + QStringLiteral("/Library.itdb-journal"), QByteArray());

    const pid_t dead = deadProcessId();
    const QString deadCopy = QStringLiteral("quillet-library-%1-Ab12Cd").arg(dead);
    // The test's own process outlives the command, so its id is sure to belong to a running
    // process during the load.
    const QString liveCopy = QStringLiteral("quillet-library-%1-Ef34Gh").arg(::getpid());
    const QString unknownCopy = QStringLiteral("quillet-library-Ij56Kl");  // names no process
    const QString deadLink = QStringLiteral("quillet-library-%1-Mn78Op").arg(dead);
    for (const QString& folder : {deadCopy, liveCopy, unknownCopy})
        test::writeFile(tmp.path() + QLatin1Char('/') + folder + QStringLiteral("/Library.itdb"), "a copy");
    // A link of such a name is no folder of ours: neither it nor what it leads to is touched.
    const QString elsewhere = m_dir.path() + QStringLiteral("/elsewhere");
    test::writeFile(elsewhere + QStringLiteral("/keep"), "mine");
    ASSERT_TRUE(QFile::link(elsewhere, tmp.path() + QLatin1Char('/') + deadLink));

    const CliRun run = list();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    // 37 songs and the header line make 38.
    EXPECT_EQ(run.out.count('\n'), 38);
    QStringList kept = {liveCopy, unknownCopy, deadLink};
    // The ids differ from run to run, and so does the order of the names; sorting matches the
    // order entriesOf gives. The list also leaves no room for the load's own private copy, which
    // must be gone by now.
    kept.sort();
    EXPECT_EQ(entriesOf(tmp.path()), kept);
    // The folder's survival is not enough: its file must still be there too.
    EXPECT_EQ(entriesOf(tmp.path() + QLatin1Char('/') + liveCopy), QStringList{QStringLiteral("Library.itdb")});
    EXPECT_EQ(test::readFile(elsewhere + QStringLiteral("/keep")), "mine");
}

}  // namespace
}  // namespace quillet
