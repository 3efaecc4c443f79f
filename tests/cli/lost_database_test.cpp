// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// quillet-cli on iPods whose database is lost or damaged: libgpod-written iPods whose songs are
// real media files tagged with the database's own names, the database then deleted, emptied,
// overwritten or cut; shuffles without their iTunesDB; the songs a database does not list.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_media_ipod.h"
#include "support/gpod_shuffle_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace quillet {
namespace {

using test::CliRun;
using test::GpodFormat;

// Two minutes for each run of the program, passed to the runner by cli().
constexpr int kLimitMs = 120000;

// The text includes its newline, as it is compared with the end of standard error and also with
// the whole of it. The case table keeps pointers into it, which is valid because it lives as long
// as the program.
const QByteArray kReadFromFiles = "The iPod's database could not be used: the songs were read from their files.\n";

/// One song as `list --json` gives it: its own names and its kind.
struct Listed {
    QString title;
    QString artist;
    QString album;
    int kind = 0;
    bool unlisted = false;
    // GoogleTest finds this function through the type of its argument and uses it to print
    // readable songs when two lists differ.
    friend void PrintTo(const Listed& s, std::ostream* os)
    {
        *os << s.title.toStdString() << '/' << s.artist.toStdString() << '/' << s.album.toStdString() << '/' << s.kind
            << (s.unlisted ? " unlisted" : "");
    }
    // Sorting and equality both go through this one list of fields, so they cannot disagree. The
    // tuple holds references and is valid only while the song it came from lives.
    auto tie() const { return std::tie(title, artist, album, kind, unlisted); }
    bool operator<(const Listed& other) const { return tie() < other.tie(); }
    bool operator==(const Listed& other) const { return tie() == other.tie(); }
};

std::vector<Listed> parseJsonLines(const QByteArray& out)
{
    std::vector<Listed> songs;
    for (const QByteArray& line : out.split('\n')) {
        // The output ends with a newline, so the last piece of the split is empty and not a song.
        if (line.isEmpty())
            continue;
        // A line that is not JSON gives an empty object and so a song with empty names and kind 0.
        // It is not dropped, so it makes the comparison with the expected songs fail.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        songs.push_back({o.value(QStringLiteral("title")).toString(), o.value(QStringLiteral("artist")).toString(),
                         o.value(QStringLiteral("album")).toString(), o.value(QStringLiteral("kind")).toInt(),
                         o.value(QStringLiteral("unlisted")).toBool()});
    }
    return songs;
}

// Takes a copy, so the caller's list keeps its order. Comparing sorted lists checks which songs
// are there, each as often as it occurs, and leaves their order open.
std::vector<Listed> sorted(std::vector<Listed> songs)
{
    std::sort(songs.begin(), songs.end());
    return songs;
}

/// The songs of test::mediaSongs() as the database lists them.
std::vector<Listed> expectedSongs()
{
    // The kind follows from the file type: 2, video, for m4v and 1, audio, for the rest. None is
    // marked as unlisted, so tests that allow songs from files clear that mark first.
    std::vector<Listed> songs;
    for (const test::MediaSong& s : test::mediaSongs())
        songs.push_back({s.title, s.artist, s.album, s.type == QLatin1String("m4v") ? 2 : 1, false});
    return sorted(songs);
}

void copyTree(const QString& from, const QString& to)
{
    // The target must not exist yet: cp would otherwise put the copy inside it, one level too
    // deep. An ASSERT in a helper leaves only the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}), 0);
}

void cutTo(const QString& path, double part)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The result is cut to whole bytes: half of a file of 1001 bytes leaves 500.
    ASSERT_TRUE(file.resize(static_cast<qint64>(static_cast<double>(file.size()) * part)));
}

void overwriteWithRandomBytes(const QString& path, quint32 seed)
{
    // The size stays as it was, so only the contents tell the damaged file from the real one.
    test::writeFile(path, test::randomBytes(QFileInfo(path).size(), seed));
}

/// The pristine iPods of each format, made once for the whole suite (ffmpeg and libgpod take
/// their time); each test damages a copy of its own.
class CliLostDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // A pointer is used so that the folder is made when the suite starts and removed when it
        // ends, not at the start and end of the program.
        s_pristine = new QTemporaryDir();
        for (const auto& [format, name] :
             {std::pair{GpodFormat::ITunesDB, "classic"}, std::pair{GpodFormat::NanoSQLite, "nano"}}) {
            const QString error = test::writeGpodMediaIPod(s_pristine->path() + QLatin1Char('/') + QLatin1String(name),
                                                           format, test::mediaSongs());
            // The error is only stored here; SetUp() then fails each test with its text instead of
            // letting it run on an incomplete iPod.
            if (!error.isEmpty())
                s_error = error;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pristine;
        // A suite derived from this fixture runs both functions again for itself, so the pointer
        // is left empty for the next start.
        s_pristine = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        ASSERT_TRUE(m_dir.isValid() && m_cache.isValid());
    }

    /// A copy of the pristine iPod of `format` at root().
    void copyIPod(GpodFormat format)
    {
        // The two folder names must match those used in SetUpTestSuite(). root() must not exist
        // when this is called, which is why a loop over cases removes the previous copy first.
        copyTree(s_pristine->path()
                     + (format == GpodFormat::ITunesDB ? QStringLiteral("/classic") : QStringLiteral("/nano")),
                 root());
    }

    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    // Ends with a slash, so the damage functions can append a file name directly.
    QString itunes() const { return root() + QStringLiteral("/iPod_Control/iTunes/"); }

    /// quillet-cli with its cache in a folder of the test's own.
    CliRun cli(QStringList args)
    {
        test::ProgramSetup setup;
        // Starts from the whole environment, because the program still needs the other variables;
        // only the cache folder is replaced. Results remembered from other runs thus cannot supply
        // songs here. Runs within one test share the folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache.path());
        setup.environment = env;
        setup.timeoutMs = kLimitMs;
        return test::runProgram(test::quilletCliPath(), args, setup);
    }

    static QTemporaryDir* s_pristine;
    static QString s_error;
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
};

// Static members that are not inline need a definition outside the class.
QTemporaryDir* CliLostDatabase::s_pristine = nullptr;
QString CliLostDatabase::s_error;

struct DamageCase {
    const char* name;
    GpodFormat format;
    std::function<void(const QString& itunes)> damage;
    // The expected statuses follow one rule: 0 when the database is healthy, missing or empty, and
    // 1 when there is one with contents that could not be read in full.
    int status;
    // Three values have different meanings: text must end standard error, an empty string requires
    // standard error to be empty, and a null pointer accepts either of the two notices, since it
    // depends on where the cut falls.
    const char* notice;  // the line on standard error after the listing's load
};

TEST_F(CliLostDatabase, EveryDamagedDatabaseListsEverySongWithTheDatabasesNames)
{
    const QString kPart = QStringLiteral("The iPod's database could be read only in part: ");
    // While the SQLite folder exists the listing is taken from it, so damage to the compressed
    // database would not show. Its removal is therefore the first step of each iTunesCDB case.
    const auto cdbOnly = [](const QString& it) {
        // The compressed database alone, as the later nanos keep it beside a 0-byte iTunesDB.
        ASSERT_TRUE(QDir(it + QStringLiteral("iTunes Library.itlp")).removeRecursively());
    };
    const DamageCase cases[] = {
        {"healthy", GpodFormat::ITunesDB, [](const QString&) {}, 0, ""},
        {"iTunesDB deleted", GpodFormat::ITunesDB,
         [](const QString& it) { ASSERT_TRUE(QFile::remove(it + QStringLiteral("iTunesDB"))); }, 0,
         kReadFromFiles.constData()},
        {"iTunesDB emptied", GpodFormat::ITunesDB,
         [](const QString& it) { test::writeFile(it + QStringLiteral("iTunesDB"), {}); }, 0,
         kReadFromFiles.constData()},
        {"iTunesDB of random bytes", GpodFormat::ITunesDB,
         [](const QString& it) { overwriteWithRandomBytes(it + QStringLiteral("iTunesDB"), 7); }, 1,
         kReadFromFiles.constData()},
        {"iTunesDB cut inside its header", GpodFormat::ITunesDB,
         [](const QString& it) { cutTo(it + QStringLiteral("iTunesDB"), 0.01); }, 1, kReadFromFiles.constData()},
        {"iTunesDB cut at 30 %", GpodFormat::ITunesDB,
         [](const QString& it) { cutTo(it + QStringLiteral("iTunesDB"), 0.3); }, 1, nullptr},
        {"iTunesDB cut at 60 %", GpodFormat::ITunesDB,
         [](const QString& it) { cutTo(it + QStringLiteral("iTunesDB"), 0.6); }, 1, nullptr},
        {"iTunesCDB deleted", GpodFormat::NanoSQLite,
         [&](const QString& it) {
             cdbOnly(it);
             // What remains is the zero-byte iTunesDB, so this case ends like an emptied database,
             // with status 0.
             ASSERT_TRUE(QFile::remove(it + QStringLiteral("iTunesCDB")));
         },
         0, kReadFromFiles.constData()},
        {"iTunesCDB of random bytes", GpodFormat::NanoSQLite,
         [&](const QString& it) {
             cdbOnly(it);
             overwriteWithRandomBytes(it + QStringLiteral("iTunesCDB"), 8);
         },
         1, kReadFromFiles.constData()},
        {"iTunesCDB cut at 40 %", GpodFormat::NanoSQLite,
         [&](const QString& it) {
             cdbOnly(it);
             cutTo(it + QStringLiteral("iTunesCDB"), 0.4);
         },
         1, nullptr},
        {"iTunesCDB cut at 80 %", GpodFormat::NanoSQLite,
         [&](const QString& it) {
             cdbOnly(it);
             cutTo(it + QStringLiteral("iTunesCDB"), 0.8);
         },
         1, nullptr},
        {"SQLite library of random bytes", GpodFormat::NanoSQLite,
         [](const QString& it) {
             // The iTunesCDB beside it stays intact, yet the songs are expected from their files:
             // the program does not turn to the other database when the SQLite library fails.
             overwriteWithRandomBytes(it + QStringLiteral("iTunes Library.itlp/Library.itdb"), 9);
         },
         1, kReadFromFiles.constData()},
        {"SQLite library cut in half", GpodFormat::NanoSQLite,
         [](const QString& it) { cutTo(it + QStringLiteral("iTunes Library.itlp/Library.itdb"), 0.5); }, 1, nullptr},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(root()).removeRecursively());
        ASSERT_NO_FATAL_FAILURE(copyIPod(c.format));
        // The checks inside the damage functions leave only those functions, so this wrapper is
        // what stops the test when a damage could not be done.
        ASSERT_NO_FATAL_FAILURE(c.damage(itunes()));
        // Taken after the damage and before the first run, so a difference at the end can come
        // only from the program.
        const auto before = test::treeSnapshot(root());

        // Two forms of the same listing are needed: the JSON lines give each song's names, while
        // the tree's last line gives the artists and albums as they were grouped.
        const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--json"), root()});
        const CliRun tree = cli({QStringLiteral("list"), root()});

        EXPECT_EQ(run.status, c.status) << run.err.constData();
        // The songs from files are grouped as the database's are: ALPHA BAND and Alpha Band are
        // one artist, Second of Beta and of Gamma two albums.
        const QByteArray summary = tree.out.trimmed().split('\n').constLast();
        // The size after the counts is left open, as it depends on the media files that were made.
        EXPECT_TRUE(summary.startsWith("3 artists, 5 albums, 8 tracks, ")) << tree.out.constData();
        std::vector<Listed> listed = parseJsonLines(run.out);
        for (Listed& song : listed)
            song.unlisted = false;  // which ones the files gave is the notice's to say
        EXPECT_EQ(sorted(listed), expectedSongs()) << run.out.constData() << run.err.constData();
        // The order of the conditions matters: the pointer is tested before it is read, and the
        // last branch is left with the empty string alone.
        if (c.notice && *c.notice) {
            EXPECT_TRUE(run.err.endsWith(c.notice)) << run.err.constData();
        } else if (!c.notice) {
            // A database that fails part of the way: its error first, then what made up for it,
            // unless the cut came before the first track.
            const bool inPart = run.err.contains(kPart.toUtf8());
            EXPECT_TRUE(inPart || run.err.endsWith(kReadFromFiles)) << run.err.constData();
            EXPECT_TRUE(run.err.startsWith("quillet-cli: ")) << run.err.constData();
        } else {
            EXPECT_EQ(run.err, QByteArray());
        }
        // Covers both runs at once, so neither form of the listing may leave anything on the iPod,
        // not even beside a damaged database.
        EXPECT_EQ(test::treeSnapshot(root()), before) << "the iPod was written to";
    }
}

TEST_F(CliLostDatabase, ADatabaseCutInTheMiddleIsCompletedByTheFilesItDidNotGetTo)
{
    ASSERT_NO_FATAL_FAILURE(copyIPod(GpodFormat::ITunesDB));
    // The cut lies in the track list: some tracks come from the database, the rest from files.
    const QString database = itunes() + QStringLiteral("iTunesDB");
    const QByteArray whole = test::readFile(database);
    // Finds the fifth track mark by starting each search one byte after the last one. A result of
    // -1 would mean that there was none, which the check below catches.
    const qsizetype fifthTrack = [&] {
        qsizetype at = -1;
        for (int i = 0; i < 5; ++i)
            at = whole.indexOf("mhit", at + 1);
        return at;
    }();
    ASSERT_GT(fifthTrack, 0);
    // Ten bytes of the fifth track are kept, so the file ends inside it. The four before it are
    // whole, and of the eight songs four are left for the files to give.
    test::writeFile(database, whole.left(fifthTrack + 10));

    const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--json"), root()});

    EXPECT_EQ(run.status, 1);
    const std::vector<Listed> listed = parseJsonLines(run.out);
    // In a listing made from both sources this flag marks the songs that came from files.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const Listed& s) { return s.unlisted; }), 4);
    EXPECT_TRUE(run.err.endsWith("The iPod's database could be read only in part: 4 songs from the database, "
                                 "4 from their files.\n"))
        << run.err.constData();
    std::vector<Listed> names = listed;
    for (Listed& song : names)
        song.unlisted = false;
    // With the flag cleared, the list must match the full set exactly, so no song is lost at the
    // cut and none comes from both the database and its file.
    EXPECT_EQ(sorted(names), expectedSongs());
}

TEST_F(CliLostDatabase, SongsTheDatabaseDoesNotListComeWithUnlistedOnly)
{
    ASSERT_NO_FATAL_FAILURE(copyIPod(GpodFormat::ITunesDB));
    const test::MediaSong extra{QStringLiteral("Left Behind"), QStringLiteral("Delta"), QStringLiteral("Crash"),
                                QStringLiteral("mp3")};
    // The capital letters of the extension are intended: the copy below has to keep them. The file
    // is added after the database was written, so the database does not know it.
    ASSERT_NO_FATAL_FAILURE(test::writeMediaFile(root() + QStringLiteral("/iPod_Control/Music/F01/ZZZZ.MP3"), extra));

    const CliRun plain = cli({QStringLiteral("list"), QStringLiteral("--json"), root()});
    EXPECT_EQ(plain.status, 0);
    // Without the option the extra file must change nothing, neither the songs nor standard error.
    EXPECT_EQ(sorted(parseJsonLines(plain.out)), expectedSongs());
    EXPECT_EQ(plain.err, QByteArray());

    const CliRun unlisted =
        cli({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--unlisted"), root()});
    EXPECT_EQ(unlisted.status, 0);
    std::vector<Listed> expected = expectedSongs();
    // The names come from the tags in the file, kind 1 from its being audio, and only this song
    // carries the mark.
    expected.push_back({extra.title, extra.artist, extra.album, 1, true});
    EXPECT_EQ(sorted(parseJsonLines(unlisted.out)), sorted(expected)) << unlisted.out.constData();
    EXPECT_EQ(unlisted.err, "Also found 1 song that the iPod's database does not list.\n");

    // The other commands take it too: the copy copies it, under its own extension.
    const QString dest = m_dir.path() + QStringLiteral("/dest");
    const CliRun copy = cli({QStringLiteral("copy"), QStringLiteral("--unlisted"), QStringLiteral("--yes"),
                             QStringLiteral("--quiet"), root(), dest});
    EXPECT_EQ(copy.status, 0) << copy.err.constData();
    // Folders and file name are built from the tags, not from ZZZZ, while the extension is taken
    // from the file as it stands.
    EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/Delta/Crash/Left Behind.MP3")))
        << test::filesUnder(dest).join(QLatin1Char(' ')).toStdString();
}

TEST_F(CliLostDatabase, FromFilesReadsEverySongFromItsFileWhateverTheDatabaseSays)
{
    ASSERT_NO_FATAL_FAILURE(copyIPod(GpodFormat::ITunesDB));
    // A database that names the songs otherwise: --from-files takes the files' own names.
    ASSERT_EQ(test::writeGpodLibrary(root(), GpodFormat::ITunesDB, {}), QString());

    const CliRun fromDatabase = cli({QStringLiteral("list"), QStringLiteral("--json"), root()});
    const CliRun fromFiles =
        cli({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--from-files"), root()});

    EXPECT_EQ(fromFiles.status, 0);
    EXPECT_EQ(sorted(parseJsonLines(fromFiles.out)), expectedSongs());
    // No notice here: the songs were read from files because the option asked for it, not because
    // the database failed.
    EXPECT_EQ(fromFiles.err, QByteArray());
    // Without it, the empty database leaves the files to name the songs, and says so.
    EXPECT_EQ(fromDatabase.status, 0);
    EXPECT_EQ(sorted(parseJsonLines(fromDatabase.out)), expectedSongs());
    // A readable database without tracks is treated like a missing one when there are music files,
    // with the same notice and status 0.
    EXPECT_EQ(fromDatabase.err, kReadFromFiles);
}

/// Shuffles of each layout whose iTunesDB is gone.
struct ShuffleCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    test::GpodShuffleModel model;
    bool playlists;  // the layout keeps playlists
};

// GoogleTest treats this as a suite of its own, so the inherited suite functions make the pristine
// iPods again although these tests build their own from an empty root().
class CliShuffleWithoutITunesDB : public CliLostDatabase, public ::testing::WithParamInterface<ShuffleCase> {};

TEST_P(CliShuffleWithoutITunesDB, ListsItsSongsInTheITunesSDsOrderWithNamesFromTheirTags)
{
    // The shuffle's order is not the files' order: Charlie's song comes first.
    const std::vector<test::MediaSong> songs{
        {QStringLiteral("Three"), QStringLiteral("Charlie"), QStringLiteral("C"), QStringLiteral("mp3")},
        {QStringLiteral("One"), QStringLiteral("Able"), QStringLiteral("A"), QStringLiteral("m4a")},
        {QStringLiteral("Two"), QStringLiteral("Baker"), QStringLiteral("B"), QStringLiteral("mp3")},
    };
    // Matches the songs by index. Sorted by path the artists would be Able, Baker, Charlie; the
    // shuffle's list has Charlie, Able, Baker, so the result shows which order was used.
    const QStringList files{QStringLiteral("F02/ZZZ.mp3"), QStringLiteral("F00/AAA.m4a"),
                            QStringLiteral("F01/MMM.mp3")};
    std::vector<test::GpodShuffleSong> entries;
    for (qsizetype i = 0; i < files.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(test::writeMediaFile(root() + QStringLiteral("/iPod_Control/Music/") + files[i],
                                                     songs[static_cast<size_t>(i)]));
        // The file's path is turned into the iPod's form with colons, on a copy because the list
        // is constant: F02/ZZZ.mp3 becomes :iPod_Control:Music:F02:ZZZ.mp3.
        entries.push_back(
            {QStringLiteral(":iPod_Control:Music:") + QString(files[i]).replace(QLatin1Char('/'), QLatin1Char(':')),
             files[i].endsWith(QLatin1String("mp3")) ? QStringLiteral("MPEG audio file")
                                                     : QStringLiteral("AAC audio file"),
             0, 0, 1, 0});
    }
    // The playlist holds the entries with index 2 and 0, that is Two and Three. It leaves out One,
    // so a copy of everything would be noticed.
    ASSERT_EQ(test::writeGpodShuffle(root(), GetParam().model, entries, {{QStringLiteral("Mine"), false, {2, 0}}}),
              QString());
    // Removed only after the writer has made all its files, so the shuffle's own list stays behind
    // as the source of the order.
    ASSERT_TRUE(QFile::remove(itunes() + QStringLiteral("iTunesDB")));

    const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--tsv"), root()});

    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.err, kReadFromFiles);
    const QList<QByteArray> lines = run.out.split('\n');
    // The header, three songs and the empty piece after the last newline; the lines read below
    // depend on this count.
    ASSERT_EQ(lines.size(), 5) << run.out.constData();
    EXPECT_TRUE(lines[1].startsWith("Charlie\tC\t0\tThree\t")) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("Able\tA\t0\tOne\t")) << lines[2].constData();
    EXPECT_TRUE(lines[3].startsWith("Baker\tB\t0\tTwo\t")) << lines[3].constData();

    const CliRun playlists = cli({QStringLiteral("playlists"), root()});
    EXPECT_EQ(playlists.status, 0);
    // For a layout without playlists the command prints nothing and still ends with 0, and there
    // is nothing left to copy.
    if (!GetParam().playlists) {
        EXPECT_EQ(playlists.out, QByteArray());
        return;
    }
    // The name "Mine" went with the iTunesDB, so the playlist appears under a number; its two
    // songs are still known.
    EXPECT_EQ(playlists.out, "Playlist 1\t2\n");
    const QString dest = m_dir.path() + QStringLiteral("/dest");
    const CliRun copy = cli({QStringLiteral("copy"), QStringLiteral("--playlist=Playlist 1"), QStringLiteral("--yes"),
                             QStringLiteral("--quiet"), root(), dest});
    EXPECT_EQ(copy.status, 0) << copy.err.constData();
    QStringList copied = test::filesUnder(dest);
    // The playlist's entries 2 and 0 are Baker's and Charlie's songs. Able's song is missing from
    // the copy, which shows that the playlist's contents and not only its length were read.
    EXPECT_EQ(copied, (QStringList{QStringLiteral("Baker/B/Two.mp3"), QStringLiteral("Charlie/C/Three.mp3")}));
}

// Each layout becomes a test of its own. The function at the end takes the name from the case, so
// a failure shows the layout and not just an index.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CliShuffleWithoutITunesDB,
    ::testing::Values(ShuffleCase{"FirstGeneration", test::GpodShuffleModel::FirstGeneration, false},
                      ShuffleCase{"ThirdGeneration", test::GpodShuffleModel::ThirdGeneration, true},
                      ShuffleCase{"FourthGeneration", test::GpodShuffleModel::FourthGeneration, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quillet
