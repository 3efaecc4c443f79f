// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The command-line conventions every quillet-cli command shares, run as the real program: help
// and version on standard output, usage errors on standard error naming the bad argument, the
// two spellings of an option's value, "--", what --quiet, --verbose and --yes show, errors as
// "quillet-cli: PATH: what is wrong", checked writes to standard output; and the window
// program's command line, read before a display is opened.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/itunesdb_writer.h"
#include "support/qt_printers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::CliRun;
using test::filesUnder;
using test::readFile;
using test::runQuilletCli;

TEST(CliConventions, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    struct Case {
        QStringList args;
        QByteArray outStart;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: quillet-cli COMMAND"},
        {{"-h"}, "Usage: quillet-cli COMMAND"},
        {{"list", "--help"}, "Usage: quillet-cli list "},
        {{"copy", "-h"}, "Usage: quillet-cli copy "},
        {{"devices", "--help"}, "Usage: quillet-cli devices "},
        // --help wins over arguments that would be wrong.
        {{"copy", "/no/such/ipod", "--help", "--type=films"}, "Usage: quillet-cli copy "},
        {{"--version"}, "quillet-cli " QUILLET_VERSION "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runQuilletCli(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith(c.outStart)) << run.out.left(200).constData();
        EXPECT_EQ(run.err, QByteArray());
    }
    EXPECT_EQ(runQuilletCli({"--version"}).out, "quillet-cli " QUILLET_VERSION "\n");

    // The full help names every command and the exit statuses.
    const QByteArray help = runQuilletCli({"--help"}).out;
    for (const char* text : {"quillet-cli list ", "quillet-cli copy ", "quillet-cli devices ", "quillet-cli playlists ",
                             "Exit status:", "130, 143"})
        EXPECT_TRUE(help.contains(text)) << text;
}

TEST(CliConventions, UsageErrorsNameTheBadArgumentOnStandardError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("ipod");
    ASSERT_TRUE(test::writeOneSongIPod(root));
    const QString dest = dir.filePath("dest");

    struct Case {
        QStringList args;
        const char* complaint;
        const char* usage;
    };
    const Case cases[] = {
        {{}, "quillet-cli: a COMMAND is needed\n", "usage: quillet-cli COMMAND"},
        {{"bogus"}, "quillet-cli: unknown command bogus\n", "usage: quillet-cli COMMAND"},
        {{"--bogus", "list", root}, "quillet-cli: unknown option --bogus\n", "usage: quillet-cli COMMAND"},
        {{"list", "--tsv=yes", root}, "quillet-cli list: unexpected value after '--tsv'\n", "usage: quillet-cli list "},
        {{"list", "-z", root}, "quillet-cli list: unknown option -z\n", "usage: quillet-cli list "},
        {{"copy", root, dest, "--folders"},
         "quillet-cli copy: missing value after '--folders'\n",
         "usage: quillet-cli copy "},
        {{"copy", root, dest, "--yes=no"},
         "quillet-cli copy: unexpected value after '--yes'\n",
         "usage: quillet-cli copy "},
        {{"copy", root, dest, "extra"}, "quillet-cli copy: ROOT and DEST are needed\n", "usage: quillet-cli copy "},
        {{"devices", "--device"},
         "quillet-cli devices: missing value after '--device'\n",
         "usage: quillet-cli devices "},
        {{"devices", "--verbose"}, "quillet-cli devices: unknown option --verbose\n", "usage: quillet-cli devices "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runQuilletCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_TRUE(run.err.startsWith(c.complaint)) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.usage)) << run.err.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(dest)) << "a usage error copies nothing";
}

/// An iPod with two songs whose media files exist.
QString writeTwoSongIPod(const QString& root)
{
    std::vector<test::ITunesTrack> tracks(2);
    const char* titles[] = {"First", "Second"};
    for (int i = 0; i < 2; ++i) {
        tracks[size_t(i)].artist = QStringLiteral("Band");
        tracks[size_t(i)].album = QStringLiteral("Record");
        tracks[size_t(i)].trackNumber = quint32(i + 1);
        tracks[size_t(i)].title = QLatin1String(titles[i]);
        tracks[size_t(i)].kind = QStringLiteral("MPEG audio file");
        tracks[size_t(i)].location = test::musicLocation(0, QStringLiteral("S%1.mp3").arg(i));
        tracks[size_t(i)].media = QByteArray(100 + i, 'a');
    }
    EXPECT_TRUE(test::writeIPodFolder(root, tracks));
    return root;
}

TEST(CliConventions, OptionValuesEitherWayOptionsAnywhereAndDoubleDash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));
    const QStringList expected = {"Band - 01 First.mp3", "Band - 02 Second.mp3"};

    const QStringList spellings[] = {
        {"copy", "--folders=none", "--name=artist,track", "--yes", root, dir.filePath("a")},
        {"copy", "--folders", "none", "--name", "artist,track", "-y", root, dir.filePath("b")},
        {"copy", root, "--name", "artist,track", dir.filePath("c"), "--folders=none", "--yes"},
    };
    for (const QStringList& args : spellings) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = runQuilletCli(args);
        EXPECT_EQ(run.status, 0) << run.err.constData();
    }
    for (const char* folder : {"a", "b", "c"})
        EXPECT_EQ(filesUnder(dir.filePath(folder)), expected) << folder;

    // After "--" a destination that starts with a dash is a name, taken under the working folder.
    const CliRun dashed =
        runQuilletCli({"copy", "--folders=none", "--name=none", "--yes", root, "--", "-music"}, 60000, dir.path());
    EXPECT_EQ(dashed.status, 0) << dashed.err.constData();
    EXPECT_EQ(filesUnder(dir.filePath("-music")), QStringList({"First.mp3", "Second.mp3"}));
}

TEST(CliConventions, VerbosePrintsEachFileCopiedAndNotTheSkippedOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));
    const QString dest = dir.filePath("dest");
    ASSERT_TRUE(QDir().mkpath(dest));

    CliRun run = runQuilletCli({"copy", "--verbose", "--folders=none", root, dest});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(QString::fromUtf8(run.out).split('\n'),
              QStringList({dest + "/01 First.mp3", dest + "/02 Second.mp3",
                           "Copied 2 files (0 KB), skipped 0 existing, 0 failed.", ""}));

    // Both exist now: skipped, so no file line, only the summary.
    run = runQuilletCli({"copy", "-v", "--folders=none", root, dest});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "Copied 0 files (0 KB), skipped 2 existing, 0 failed.\n");
}

/// quillet-cli with standard error on a pseudo-terminal (standard output on a pipe); what the
/// terminal showed.
QByteArray runOnTerminal(const QStringList& args, int& status, QByteArray& out)
{
    test::ProgramSetup setup;
    setup.standardErrorOnTerminal = true;
    const CliRun run = test::runProgram(test::quilletCliPath(), args, setup);
    status = run.status;
    out = run.out;
    return run.err;
}

TEST(CliConventions, ProgressOnATerminalOnlyAndQuietShowsNoneOfIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));
    const QByteArray summary = "Copied 2 files (0 KB), skipped 0 existing, 0 failed.\n";

    int status = -1;
    QByteArray out;
    QByteArray terminal = runOnTerminal({"copy", "--yes", root, dir.filePath("shown")}, status, out);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, summary);
    EXPECT_TRUE(terminal.contains("Loading music... 100%")) << terminal.constData();
    EXPECT_TRUE(terminal.contains("Copying files... 2 of 2")) << terminal.constData();
    EXPECT_TRUE(terminal.contains("Copy completed!")) << terminal.constData();

    terminal = runOnTerminal({"copy", "--yes", "--quiet", root, dir.filePath("quiet")}, status, out);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, summary) << "the summary line stays";
    EXPECT_EQ(terminal, QByteArray()) << "nothing but errors: " << terminal.constData();
    EXPECT_EQ(filesUnder(dir.filePath("quiet")).size(), 2);

    // Not a terminal: no progress, but the messages.
    const CliRun piped = runQuilletCli({"copy", "--yes", root, dir.filePath("piped")});
    EXPECT_EQ(piped.status, 0);
    EXPECT_FALSE(piped.err.contains("Loading music")) << piped.err.constData();
    EXPECT_FALSE(piped.err.contains("Copying files")) << piped.err.constData();
    EXPECT_TRUE(piped.err.contains("Copy completed!")) << piped.err.constData();

    // list --quiet: no loading status on the terminal, the listing as before.
    terminal = runOnTerminal({"list", "-q", root}, status, out);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(terminal, QByteArray()) << terminal.constData();
    EXPECT_TRUE(out.contains("Band\n  Record\n")) << out.constData();

    // An error still shows under --quiet.
    terminal = runOnTerminal({"list", "--quiet", dir.filePath("no-ipod")}, status, out);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(terminal.contains("quillet-cli: " + dir.filePath("no-ipod").toUtf8() + ": no such folder"))
        << terminal.constData();
}

TEST(CliConventions, QuietIsAcceptedByEveryCommand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));

    const QStringList cases[] = {
        {"list", "-q", root},
        {"playlists", "-q", root},
        {"playlists", "--quiet", "--json", root},
        {"devices", "-q"},
        {"copy", "-q", "--yes", root, dir.filePath("dest")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = runQuilletCli(args);
        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_EQ(run.err, QByteArray());
    }
    // Every command's help names it.
    for (const char* command : {"list", "copy", "devices", "playlists"}) {
        const CliRun help = runQuilletCli({command, "--help"});
        EXPECT_TRUE(help.out.contains("-q, --quiet")) << command;
    }
}

TEST(CliConventions, LoadErrorsNameTheProgramTheFolderAndWhatIsWrong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeFile(dir.filePath("a-file"), "x");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("no-database/iPod_Control/iTunes")));
    const QString cut = dir.filePath("cut");
    std::vector<test::ITunesTrack> tracks(2);
    tracks[0].artist = tracks[1].artist = QStringLiteral("Band");
    tracks[0].title = QStringLiteral("First");
    tracks[1].title = QStringLiteral("Second");
    test::ITunesDBOptions cutShort;
    const QByteArray whole = test::iTunesDBBytes(tracks);
    cutShort.truncateAt = whole.indexOf("mhit", whole.indexOf("mhit") + 1) + 8;  // inside the second track
    ASSERT_TRUE(test::writeITunesDBFile(cut, test::iTunesDBBytes(tracks, cutShort)));

    struct Case {
        QString path;
        QByteArray what;
        int status;
    };
    const Case cases[] = {
        {dir.filePath("absent"), "no such folder", 3},
        {dir.filePath("a-file/ipod"), "no such folder", 3},
        {dir.filePath("a-file"), "not a folder", 3},
        {dir.path(), "no iPod database or music found", 3},
        {dir.filePath("no-database"), "no iPod database or music found", 3},
        // A database that is there but fails keeps the reader's numbered error.
        {cut, "Error 62: Input past end of file", 1},
    };
    for (const Case& c : cases) {
        const QByteArray line = "quillet-cli: " + c.path.toUtf8() + ": " + c.what + "\n";
        const QStringList commands[] = {
            {"list", c.path},
            {"list", "--tsv", c.path},
            {"playlists", c.path},
            {"copy", "--yes", c.path, dir.filePath("dest")},
        };
        for (const QStringList& args : commands) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliRun run = runQuilletCli(args);
            EXPECT_EQ(run.status, c.status);
            EXPECT_TRUE(run.err.startsWith(line)) << run.err.constData();
            EXPECT_EQ(run.err.count(c.what), 1) << run.err.constData();
        }
    }
}

TEST(CliConventions, ADestinationThatCannotBeMadeIsAnErrorAndCancelStaysFour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));
    test::writeFile(dir.filePath("a-file"), "x");

    for (const QString& dest : {dir.filePath("a-file/music"), dir.filePath("a-file"), root + "/Copies"}) {
        SCOPED_TRACE(dest.toStdString());
        const CliRun run = runQuilletCli({"copy", "-y", root, dest});
        EXPECT_EQ(run.status, 1) << run.err.constData();
        EXPECT_TRUE(run.err.startsWith("quillet-cli: " + dest.toUtf8() + ": ")) << run.err.constData();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_EQ(run.out, QByteArray());
    }
    EXPECT_EQ(readFile(dir.filePath("a-file")), "x");
    EXPECT_FALSE(QFileInfo::exists(root + "/Copies"));

    // An empty DEST is a usage error; a question answered Cancel (no terminal to ask on) is 4.
    const CliRun empty = runQuilletCli({"copy", root, ""});
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.startsWith("quillet-cli copy: DEST is empty\n")) << empty.err.constData();
    const CliRun cancelled = runQuilletCli({"copy", root, dir.filePath("new")});
    EXPECT_EQ(cancelled.status, 4);
    EXPECT_TRUE(cancelled.err.contains("Destination folder does not exist. Create?")) << cancelled.err.constData();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new")));
}

TEST(CliConventions, YesAsksNothingAndVerboseSaysWhatItCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = writeTwoSongIPod(dir.filePath("ipod"));

    const QString plain = dir.filePath("plain/music");
    const CliRun run = runQuilletCli({"copy", "--yes", "--folders=none", root, plain});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_FALSE(run.err.contains("Destination folder does not exist")) << run.err.constData();
    EXPECT_FALSE(run.err.contains("Create?")) << run.err.constData();
    EXPECT_FALSE(run.out.contains("Created")) << run.out.constData();
    EXPECT_EQ(filesUnder(plain).size(), 2);

    const QString told = dir.filePath("told/music");
    const CliRun verbose = runQuilletCli({"copy", "--yes", "--verbose", "--folders=none", root, told});
    EXPECT_EQ(verbose.status, 0) << verbose.err.constData();
    EXPECT_FALSE(verbose.err.contains("Create?")) << verbose.err.constData();
    const QStringList lines = QString::fromUtf8(verbose.out).split('\n');
    ASSERT_EQ(lines.size(), 5) << verbose.out.constData();  // created, two files, the summary, ""
    EXPECT_EQ(lines[0], "Created " + told);
    EXPECT_EQ(lines[1], told + "/01 First.mp3");

    // An existing DEST is not "Created".
    const CliRun again = runQuilletCli({"copy", "--yes", "--verbose", "--folders=none", root, told});
    EXPECT_EQ(again.status, 0) << again.err.constData();
    EXPECT_FALSE(again.out.contains("Created")) << again.out.constData();
}

TEST(CliConventions, AFailedWriteToStandardOutputIsSaidAndExitsOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A large library, whose listings are written in large blocks, and a small one, whose are
    // written only when the output is flushed at the end.
    constexpr int kTracks = 5000;
    std::vector<test::ITunesTrack> many(kTracks);
    std::vector<quint32> everyTrack;
    for (int i = 0; i < kTracks; ++i) {
        many[size_t(i)].artist = QStringLiteral("Artist %1").arg(i / 100);
        many[size_t(i)].album = QStringLiteral("Album %1").arg(i / 10);
        many[size_t(i)].title = QStringLiteral("Song number %1").arg(i);
        many[size_t(i)].kind = QStringLiteral("MPEG audio file");
        many[size_t(i)].location = test::musicLocation(i % 50, QStringLiteral("S%1.mp3").arg(i));
        many[size_t(i)].fileSize = 1000;
        everyTrack.push_back(quint32(i + 1));
    }
    test::ITunesDBOptions options;
    options.playlistSets = {test::ITunesPlaylistSet{
        2, {{QStringLiteral("Library"), everyTrack, true}, {QStringLiteral("Everything"), everyTrack}}}};
    const QString big = dir.filePath("big");
    ASSERT_TRUE(test::writeITunesDBFile(big, test::iTunesDBBytes(many, options)));
    const QString small = writeTwoSongIPod(dir.filePath("small"));

    const QStringList cases[] = {
        {"list", "--tsv", big},
        {"list", "--json", big},
        {"list", big},
        {"playlists", "--json", big},
        {"list", "--tsv", small},
        {"list", small},
        {"playlists", big},
        {"devices", "--device", big},
        {"copy", "--yes", "--folders=none", small, dir.filePath("copied")},
        {"copy", "--yes", "--verbose", "--folders=none", small, dir.filePath("told")},
        {"--help"},
        {"list", "--help"},
        {"--version"},
    };
    test::ProgramSetup toFullDisk;
    toFullDisk.standardOutputFile = QStringLiteral("/dev/full");
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = test::runProgram(test::quilletCliPath(), args, toFullDisk);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.endsWith("quillet-cli: standard output: No space left on device\n")) << run.err.constData();
        EXPECT_EQ(run.err.count("standard output"), 1) << run.err.constData();
    }
    // The copies are made all the same.
    EXPECT_EQ(filesUnder(dir.filePath("copied")).size(), 2);
}

/// The environment of a window program that has no display to open: the X11 platform, and a
/// display that does not exist.
QProcessEnvironment withoutADisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99999"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

TEST(CliConventions, TheWindowProgramReadsItsCommandLineBeforeOpeningTheDisplay)
{
    test::ProgramSetup setup;
    setup.environment = withoutADisplay();
    struct Case {
        QStringList args;
        int status;
        QByteArray err;  // the start of standard error
    };
    const Case cases[] = {
        {{"--bogus"}, 2, "quillet: unknown option --bogus\nusage: quillet "},
        {{"-x"}, 2, "quillet: unknown option -x\nusage: quillet "},
        {{"--device"}, 2, "quillet: missing value after '--device'\nusage: quillet "},
        // One ROOT at most.
        {{"/media/one", "extra"}, 2, "quillet: unexpected argument extra\nusage: quillet "},
        // The window system's own options are no usage error, before or after.
        {{"-platform", "xcb", "-style", "fusion", "--bogus"}, 2, "quillet: unknown option --bogus\n"},
        {{"-reverse", "--style=fusion", "--version"}, 0, ""},
        {{}, 1, "quillet: cannot open the display\n"},
        {{"--device", "/tmp", "-platform", "xcb"}, 1, "quillet: cannot open the display\n"},
        {{"--no-scan", "--device", "/tmp"}, 1, "quillet: cannot open the display\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = test::runProgram(test::quilletPath(), c.args, setup);
        EXPECT_EQ(run.status, c.status) << run.err.constData();
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.constData();
        if (c.status == 1) {
            EXPECT_EQ(run.err, c.err) << "nothing but the one line";
        }
    }
}

}  // namespace
}  // namespace quillet
