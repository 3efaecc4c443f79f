// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// quillet-cli reading songs from their files at the edges: the progress line while the files are
// read, on a terminal and off it; a shuffle whose iTunesSD is damaged or empty and whose iTunesDB
// is gone; the exit statuses of an iPod folder that holds nothing and of a healthy one.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/gpod_media_ipod.h"
#include "support/gpod_shuffle_fixture.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::CliRun;

// In milliseconds: two minutes for each run of the program.
constexpr int kLimitMs = 120000;

// A whole line with its newline, since the tests compare it with the end of standard error or with
// all of it.
const QByteArray kReadFromFiles = "The iPod's database could not be used: the songs were read from their files.\n";
// Begins with the colon that follows "quillet-cli: ROOT". The last test looks at that first
// character to tell a message from an exact text.
const QByteArray kNothingFound = ": no iPod database or music found\n";

// `to` must not exist yet: cp would otherwise put `from` inside it rather than copy it under that
// name. The assertion ends only this function, so a caller goes on after a failure unless it
// checks for one.
void copyTree(const QString& from, const QString& to)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}), 0);
}

/// quillet-cli with its cache in `cache`, its standard error on a pseudo-terminal when
/// `terminal` (standard output stays a pipe); with a terminal, what it showed is in CliRun::err.
CliRun runCli(const QStringList& args, const QString& cache, bool terminal)
{
    // Starts from the whole environment and replaces one variable, so the program still finds what
    // it needs while the user's own cache stays out of the test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    test::ProgramSetup setup;
    setup.environment = env;
    setup.timeoutMs = kLimitMs;
    setup.standardErrorOnTerminal = terminal;
    return test::runProgram(test::quilletCliPath(), args, setup);
}

/// Each song of a `list --json` as "title/artist/album", with " (unlisted)" where so marked,
/// in the listing's order.
QStringList listedSongs(const QByteArray& json)
{
    QStringList songs;
    for (const QByteArray& line : json.split('\n')) {
        // The output is one JSON object to a line, so the split leaves an empty piece after the
        // last newline.
        if (line.isEmpty())
            continue;
        // A line that is not JSON parses to an empty object and comes out as "//". It thus stays
        // in the list and fails the comparison instead of being dropped.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        songs << o.value(QStringLiteral("title")).toString() + QLatin1Char('/')
                     + o.value(QStringLiteral("artist")).toString() + QLatin1Char('/')
                     + o.value(QStringLiteral("album")).toString()
                     + (o.value(QStringLiteral("unlisted")).toBool() ? QStringLiteral(" (unlisted)") : QString());
    }
    return songs;
}

// Holds one iPod folder and one cache for each test. Calls through cli() share that cache, so
// later runs in a test may find what earlier ones stored; a test that needs a cold cache calls
// runCli with a directory of its own.
class CliFilesLoad : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid() && m_cache.isValid()); }

    // Just a path: the folder does not exist until a test makes it, which copyTree depends on.
    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    QString itunes() const { return root() + QStringLiteral("/iPod_Control/iTunes/"); }
    CliRun cli(const QStringList& args, bool terminal = false) { return runCli(args, m_cache.path(), terminal); }

    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
};

// Writes a healthy iPod and then takes its iTunesDB away, so that the songs have to be read from
// their files, the work whose progress is shown.
TEST_F(CliFilesLoad, TheProgressLineMovesToAHundredOnATerminalOnly)
{
    ASSERT_EQ(test::writeGpodMediaIPod(root(), test::GpodFormat::ITunesDB, test::mediaSongs()), QString());
    ASSERT_TRUE(QFile::remove(itunes() + QStringLiteral("iTunesDB")));
    // Only the start of the summary line; what follows the last comma is left open.
    const QByteArray summary = "3 artists, 5 albums, 8 tracks, ";

    struct Case {
        const char* name;
        bool terminal;
        bool quiet;
        bool progress;  // the progress line shows
    };
    // The first case has both conditions for the progress line, a terminal and no --quiet; each of
    // the others takes one of them away.
    const Case cases[] = {
        {"on a terminal", true, false, true},
        {"on a terminal with --quiet", true, true, false},
        {"off a terminal", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cache of its own for each run, so that every run reads the tags anew.
        QTemporaryDir cache;
        ASSERT_TRUE(cache.isValid());
        // Inserting at 1 below gives "list --quiet ROOT", with the option between the command and
        // the folder.
        QStringList args{QStringLiteral("list"), root()};
        if (c.quiet)
            args.insert(1, QStringLiteral("--quiet"));

        const CliRun run = runCli(args, cache.path(), c.terminal);

        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_TRUE(run.out.contains("\n  First Light\n")) << run.out.constData();
        // Trimming first removes the final newline, so that the last piece of the split is the
        // summary and not an empty string.
        EXPECT_TRUE(run.out.trimmed().split('\n').constLast().startsWith(summary)) << run.out.constData();
        // Progress belongs to standard error; standard output must stay fit for a pipe even while
        // the line is shown.
        EXPECT_FALSE(run.out.contains("Loading")) << run.out.constData();
        // The terminal turns each line's end into "\r\n".
        const QByteArray notice = c.terminal ? QByteArray(kReadFromFiles).replace("\n", "\r\n") : kReadFromFiles;
        // Equality leaves no room for any status text. It also shows that --quiet silences the
        // progress line but not the notice.
        if (!c.progress) {
            EXPECT_EQ(run.err, notice);
            continue;
        }
        // The carriage return goes back to the start of the line and ESC [K erases what is left of
        // it, so a shorter text leaves no remains of a longer one.
        EXPECT_TRUE(run.err.startsWith("\rPlease wait...\x1b[K")) << run.err.toStdString();
        // The status line is wiped before the notice, which stands on a line of its own.
        EXPECT_TRUE(run.err.endsWith("\r\x1b[K" + notice)) << run.err.toStdString();
        std::vector<int> percents;
        // Matches one whole redraw, from the carriage return to the erase sequence, and captures
        // the number alone.
        const QRegularExpression loading(QStringLiteral("\rLoading music\\.\\.\\. (\\d+)%\x1b\\[K"));
        for (const QRegularExpressionMatch& m : loading.globalMatch(QString::fromUtf8(run.err)))
            percents.push_back(m.captured(1).toInt());
        // Must be fatal, as front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(percents.empty()) << run.err.toStdString();
        EXPECT_EQ(percents.front(), 0);
        EXPECT_EQ(percents.back(), 100);
        // Repeated values are allowed, a step back is not.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << run.err.toStdString();
    }
}

// Where the records of a libgpod-written bdhs iTunesSD lie, as the layout places them.
quint32 le32At(const QByteArray& b, qsizetype at)
{
    // There is no bounds check, so the offsets must come from an intact file. The damage functions
    // below look up their positions before they change anything.
    return qFromLittleEndian<quint32>(b.constData() + at);
}
// Offset 36 of the header holds the place of the song table, whose 4-byte entries start 20 bytes
// in and are themselves offsets from the start of the file. The entry for index 2 is read at table
// + 20 + 8.
qsizetype bdhsSongAt(const QByteArray& b, qsizetype index)
{
    return le32At(b, le32At(b, 36) + 20 + 4 * index);
}
/// The `index`th playlist record, the whole library (libgpod's first) counted.
qsizetype bdhsPlaylistAt(const QByteArray& b, int index)
{
    // Offset 40 of the header holds the place of the playlist table; its length is at +4 and its
    // 16-bit count at +8.
    const qsizetype list = le32At(b, 40);
    const quint16 count = qFromLittleEndian<quint16>(b.constData() + list + 8);
    // The record offsets are the last 4 * count bytes of the table, so they are found by counting
    // back from its end. With a count of 2, index 1 is read 4 bytes before the end.
    return le32At(b, list + le32At(b, list + 4) - 4 * count + 4 * index);
}
constexpr qsizetype kFixedHeader = 18;  // the first generations' header, then entries of 558 bytes
// The second entry starts at 18 + 558 = 576, so the cut at 676 in the cases below leaves the first
// entry whole and the second one broken.
constexpr qsizetype kFixedEntry = 558;

/// How a shuffle's iTunesSD is damaged, and what `list --json` then gives.
struct ShuffleDamage {
    const char* name;
    // Chooses both the layout and the prepared folder the case starts from.
    test::GpodShuffleModel model;
    // Gets all the bytes of the intact iTunesSD and changes them in place; the result is written
    // back to the iPod.
    std::function<void(QByteArray&)> damage;
    int status;
    bool error;            // the reader's error comes first on standard error
    // Null stands for the notice of a partial read, which the test builds from the counts in
    // `songs`.
    const char* notice;    // the last line on standard error
    QStringList songs;     // as listedSongs gives them
    // The playlist is called "Mine" when it is written, but with the iTunesDB gone it is expected
    // as "Playlist 1".
    QByteArray playlists;  // what `playlists` prints
};

// Prepares one intact iPod for each iTunesSD layout, then for each case copies the right one,
// damages its iTunesSD and checks that three listing commands agree on what could be read.
TEST_F(CliFilesLoad, ADamagedOrEmptyITunesSDListsWhatItReadThenTheFilesItDidNotGetTo)
{
    // Four songs whose files lie in the order of their names; the iTunesSD lists them backwards,
    // so the order of a listing tells the iTunesSD's songs from those of the files.
    const std::vector<test::MediaSong> songs{
        {QStringLiteral("One"), QStringLiteral("Able"), QStringLiteral("A"), QStringLiteral("mp3")},
        {QStringLiteral("Two"), QStringLiteral("Baker"), QStringLiteral("B"), QStringLiteral("m4a")},
        {QStringLiteral("Three"), QStringLiteral("Charlie"), QStringLiteral("C"), QStringLiteral("mp3")},
        {QStringLiteral("Four"), QStringLiteral("Dog"), QStringLiteral("D"), QStringLiteral("mp3")},
    };
    // Runs parallel to `songs`: the file at a position carries the tags of the song at the same
    // position.
    const QStringList files{QStringLiteral("F00/AAA.mp3"), QStringLiteral("F01/BBB.m4a"), QStringLiteral("F02/CCC.mp3"),
                            QStringLiteral("F03/DDD.mp3")};
    QTemporaryDir pristine;
    ASSERT_TRUE(pristine.isValid());
    for (qsizetype i = 0; i < files.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(test::writeMediaFile(
            pristine.path() + QStringLiteral("/media/iPod_Control/Music/") + files[i], songs[static_cast<size_t>(i)]));
    // Filled from the last file to the first, so entry 0 is Four and entry 3 is One. That is why
    // {3, 0} in the playlist means One and Four.
    std::vector<test::GpodShuffleSong> entries;
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        entries.push_back(
            {QStringLiteral(":iPod_Control:Music:") + QString(files[i]).replace(QLatin1Char('/'), QLatin1Char(':')),
             files[i].endsWith(QLatin1String("mp3")) ? QStringLiteral("MPEG audio file")
                                                     : QStringLiteral("AAC audio file"),
             0, 0, 1, 0});
    // The playlist holds the songs One and Four, by their places in the iTunesSD.
    const std::vector<test::GpodShufflePlaylist> playlists{{QStringLiteral("Mine"), false, {3, 0}}};
    // Both layouts get the same sound files and entries, so a difference between their cases comes
    // from the iTunesSD alone.
    for (const auto& [model, name] : {std::pair{test::GpodShuffleModel::FirstGeneration, "fixed"},
                                      std::pair{test::GpodShuffleModel::ThirdGeneration, "bdhs"}}) {
        const QString shuffle = pristine.path() + QLatin1Char('/') + QLatin1String(name);
        copyTree(pristine.path() + QStringLiteral("/media"), shuffle);
        ASSERT_EQ(test::writeGpodShuffle(shuffle, model, entries, playlists), QString());
        // Without this the program could take the songs from the iTunesDB, and the damage to the
        // iTunesSD might not show.
        ASSERT_TRUE(QFile::remove(shuffle + QStringLiteral("/iPod_Control/iTunes/iTunesDB")));
    }

    const QString one = QStringLiteral("One/Able/A");
    const QString two = QStringLiteral("Two/Baker/B");
    const QString three = QStringLiteral("Three/Charlie/C");
    const QString four = QStringLiteral("Four/Dog/D");
    const QString unlisted = QStringLiteral(" (unlisted)");
    const QStringList inTheITunesSDsOrder{four, three, two, one};
    const QStringList inThePathsOrder{one, two, three, four};
    // Builds the notice for a partial read. One song from the database and three from files gives
    // "1 song from the database, 3 from their files."
    const auto part = [](qsizetype fromDatabase, qsizetype fromFiles) {
        return "The iPod's database could be read only in part: " + QByteArray::number(fromDatabase)
               + (fromDatabase == 1 ? " song" : " songs") + " from the database, " + QByteArray::number(fromFiles)
               + " from their files.\n";
    };
    using test::GpodShuffleModel;
    // A cut keeps the records before it: cut inside the third song, Four and Three come from the
    // iTunesSD, then One and Two follow in path order, marked unlisted. With nothing usable, all
    // four come in path order without the mark. Announcing 1000 songs is an error, yet the four
    // real ones are still listed. A playlist entry of 4, where 0 to 3 are valid, is dropped
    // without an error and the count falls from 2 to 1. An emptied file is no error either.
    const ShuffleDamage cases[] = {
        {"bdhs whole", GpodShuffleModel::ThirdGeneration, [](QByteArray&) {}, 0, false, kReadFromFiles.constData(),
         inTheITunesSDsOrder, "Playlist 1\t2\n"},
        {"bdhs cut inside its third song",
         GpodShuffleModel::ThirdGeneration,
         [](QByteArray& b) { b.truncate(bdhsSongAt(b, 2) + 100); },
         1,
         true,
         nullptr,
         {four, three, one + unlisted, two + unlisted},
         {}},
        {"bdhs of random bytes",
         GpodShuffleModel::ThirdGeneration,
         [](QByteArray& b) { b = test::randomBytes(b.size(), 11); },
         1,
         true,
         kReadFromFiles.constData(),
         inThePathsOrder,
         {}},
        {"bdhs cut inside its header",
         GpodShuffleModel::ThirdGeneration,
         [](QByteArray& b) { b.truncate(40); },
         1,
         true,
         kReadFromFiles.constData(),
         inThePathsOrder,
         {}},
        {"bdhs announcing songs past its end",
         GpodShuffleModel::ThirdGeneration,
         [](QByteArray& b) { qToLittleEndian<quint32>(1000, b.data() + le32At(b, 36) + 8); },
         1,
         true,
         kReadFromFiles.constData(),
         inTheITunesSDsOrder,
         {}},
        {"bdhs playlist naming a song past the end", GpodShuffleModel::ThirdGeneration,
         [](QByteArray& b) { qToLittleEndian<quint32>(4, b.data() + bdhsPlaylistAt(b, 1) + 44); }, 0, false,
         kReadFromFiles.constData(), inTheITunesSDsOrder, "Playlist 1\t1\n"},
        {"fixed cut inside its second song",
         GpodShuffleModel::FirstGeneration,
         [](QByteArray& b) { b.truncate(kFixedHeader + kFixedEntry + 100); },
         1,
         true,
         nullptr,
         {four, one + unlisted, two + unlisted, three + unlisted},
         {}},
        {"fixed of random bytes",
         GpodShuffleModel::FirstGeneration,
         [](QByteArray& b) { b = test::randomBytes(b.size(), 12); },
         1,
         true,
         kReadFromFiles.constData(),
         inThePathsOrder,
         {}},
        {"fixed emptied",
         GpodShuffleModel::FirstGeneration,
         [](QByteArray& b) { b.clear(); },
         0,
         false,
         kReadFromFiles.constData(),
         inThePathsOrder,
         {}},
    };
    for (const ShuffleDamage& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous case's damage and meets copyTree's need for a target that does
        // not exist. On the first pass there is nothing to remove, which also counts as success.
        ASSERT_TRUE(QDir(root()).removeRecursively());
        copyTree(
            pristine.path()
                + (c.model == GpodShuffleModel::FirstGeneration ? QStringLiteral("/fixed") : QStringLiteral("/bdhs")),
            root());
        const QString sd = itunes() + QStringLiteral("iTunesSD");
        QByteArray bytes = test::readFile(sd);
        // The damage functions read offsets out of these bytes, so an empty file has to stop the
        // test here.
        ASSERT_GT(bytes.size(), 0);
        c.damage(bytes);
        test::writeFile(sd, bytes);
        // Taken after the damage, so that it records the state the program is given.
        const auto before = test::treeSnapshot(root());

        const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--json"), root()});
        const CliRun tree = cli({QStringLiteral("list"), root()});
        const CliRun lists = cli({QStringLiteral("playlists"), root()});

        EXPECT_EQ(run.status, c.status) << run.err.constData();
        EXPECT_EQ(listedSongs(run.out), c.songs) << run.err.constData();
        const QByteArray error = "quillet-cli: " + root().toUtf8() + ": Error ";
        // Compares two truth values, so an error that should not be there fails just as a missing
        // one does.
        EXPECT_EQ(run.err.startsWith(error), c.error) << run.err.constData();
        if (c.error) {
            EXPECT_TRUE(run.err.contains(sd.toUtf8())) << "the error names the file: " << run.err.constData();
        }
        // The numbers in the notice follow from the expected songs: four of them with two marked
        // unlisted give part(2, 2).
        const qsizetype fromFiles =
            std::count_if(c.songs.begin(), c.songs.end(), [&](const QString& s) { return s.endsWith(unlisted); });
        const QByteArray notice = c.notice ? QByteArray(c.notice) : part(c.songs.size() - fromFiles, fromFiles);
        // Either the notice is all there is, or it ends the output after a newline. Both ways it
        // stands on a line of its own, behind any error.
        EXPECT_TRUE(run.err.endsWith("\n" + notice) || run.err == notice) << run.err.constData();
        // Every listing of the same load says the same.
        EXPECT_EQ(tree.status, c.status);
        // However the songs are divided between database and files, none of the four may be lost.
        EXPECT_TRUE(tree.out.trimmed().split('\n').constLast().startsWith("4 artists, 4 albums, 4 tracks, "))
            << tree.out.constData();
        // All three commands load the same iPod, and the plain listing must report the same error
        // and notice as the JSON one.
        EXPECT_EQ(tree.err, run.err);
        EXPECT_EQ(lists.status, c.status);
        EXPECT_EQ(lists.out, c.playlists);
        EXPECT_EQ(test::treeSnapshot(root()), before) << "the iPod was written to";
    }
}

// Runs four commands on each of six iPod folders, 24 runs in all. Five folders have no song to
// offer and must give status 3; the healthy one must give 0 and an empty standard error.
TEST_F(CliFilesLoad, NothingFoundIsThreeAndAHealthyIPodZeroWithNothingToSay)
{
    QTemporaryDir pristine;
    ASSERT_TRUE(pristine.isValid());
    const QString healthy = pristine.path() + QStringLiteral("/healthy");
    // Written once and copied for each run that needs it.
    ASSERT_EQ(test::writeGpodMediaIPod(healthy, test::GpodFormat::ITunesDB, test::mediaSongs()), QString());

    // An assertion with a return in it works here because the lambda returns nothing. It also
    // serves directly as the first case's `make`.
    const auto mkpath = [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); };
    struct Case {
        const char* name;
        std::function<void(const QString& root)> make;
        int status;
        const char* err;  // standard error after "quillet-cli: ROOT", or all of it when it does not begin so
    };
    // An iPod with no database, or an empty one, gets the "nothing found" message. A database that
    // has content but cannot be read gets its own error instead, with the same status.
    const Case cases[] = {
        {"an empty folder", mkpath, 3, kNothingFound.constData()},
        {"the iPod's folders, empty",
         [&](const QString& r) {
             mkpath(r + QStringLiteral("/iPod_Control/iTunes"));
             mkpath(r + QStringLiteral("/iPod_Control/Music/F00"));
         },
         3, kNothingFound.constData()},
        {"files of other kinds and an empty iTunesDB",
         [](const QString& r) {
             test::writeFile(r + QStringLiteral("/iPod_Control/Music/F00/notes.txt"), "not a song");
             test::writeFile(r + QStringLiteral("/iPod_Control/iTunes/iTunesDB"), {});
         },
         3, kNothingFound.constData()},
        {"a database of random bytes and no media file",
         [](const QString& r) {
             test::writeFile(r + QStringLiteral("/iPod_Control/iTunes/iTunesDB"), test::randomBytes(4096, 3));
         },
         3, ": Error "},
        {"an iTunesSD of random bytes and no media file",
         [](const QString& r) {
             test::writeFile(r + QStringLiteral("/iPod_Control/iTunes/iTunesSD"), test::randomBytes(4096, 4));
         },
         3, ": Error "},
        {"a healthy database listing every song", [&](const QString& r) { copyTree(healthy, r); }, 0, ""},
    };
    for (const Case& c : cases) {
        for (const QStringList& command :
             {QStringList{QStringLiteral("list")}, QStringList{QStringLiteral("list"), QStringLiteral("--unlisted")},
              QStringList{QStringLiteral("playlists")},
              QStringList{QStringLiteral("copy"), QStringLiteral("--yes"), QStringLiteral("--quiet")}}) {
            SCOPED_TRACE(std::string(c.name) + ": " + command.join(QLatin1Char(' ')).toStdString());
            // `make` must find no folder at the root, both for the copy of the healthy iPod and so
            // that nothing from the previous case remains.
            ASSERT_TRUE(QDir(root()).removeRecursively());
            ASSERT_NO_FATAL_FAILURE(c.make(root()));
            const QString dest = m_dir.path() + QStringLiteral("/dest");
            // A destination left by an earlier copy would spoil both the check that nothing was
            // made and the count of files.
            ASSERT_TRUE(QDir(dest).removeRecursively());
            QStringList args = command;
            args << root();
            // The destination comes after the iPod's folder, and copy is the one command here that
            // takes it.
            if (command.first() == QLatin1String("copy"))
                args << dest;

            const CliRun run = cli(args);

            EXPECT_EQ(run.status, c.status) << run.err.constData();
            const QByteArray prefix = "quillet-cli: " + root().toUtf8();
            // The healthy case has an empty string, whose first character is the terminator, so it
            // takes the other branch, where standard error must be exactly empty.
            if (*c.err == ':') {
                EXPECT_TRUE(run.err.startsWith(prefix + c.err)) << run.err.constData();
                // With a QByteArray on one side this compares the text, not the pointers. It also
                // checks that a message starting with ": Error " does not end in the "nothing
                // found" line.
                EXPECT_EQ(run.err.endsWith(kNothingFound), c.err == kNothingFound) << run.err.constData();
                EXPECT_FALSE(QFileInfo::exists(dest)) << "nothing found, nothing made";
            } else {
                EXPECT_EQ(run.err, QByteArray(c.err));
            }
            if (c.status == 0 && command.first() == QLatin1String("copy")) {
                // Eight is the number of songs on the healthy iPod, the same as the listing gives
                // below.
                EXPECT_EQ(test::filesUnder(dest).size(), 8) << run.out.constData();
            }
            // Covers the listing with --unlisted too: when the database lists every song, the
            // count stays the same.
            if (c.status == 0 && command.first() == QLatin1String("list")) {
                EXPECT_TRUE(run.out.contains("8 tracks")) << run.out.constData();
            }
        }
    }
}

}  // namespace
}  // namespace quillet
