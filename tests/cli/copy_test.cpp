// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy, run as the real program on small iPod folders.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/fuse_fat_mount.h"
#include "support/itunesdb_writer.h"
#include "support/qt_printers.h"
#include "support/scoped_mount.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace quillet {
namespace {

using test::filesUnder;
using test::ITunesTrack;
using test::readFile;
using test::writeFile;

/// A copy run's outcome, its output as text.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun runCopy(const QStringList& args)
{
    const test::CliRun run = test::runQuilletCli(QStringList{"copy"} + args, 120000);
    return CliRun{run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

ITunesTrack track(const QString& artist, const QString& album, quint32 number, const QString& title,
                  const QString& kind, const QString& file, const QByteArray& media)
{
    ITunesTrack t;
    t.artist = artist;
    t.album = album;
    t.trackNumber = number;
    t.title = title;
    t.kind = kind;
    t.location = test::musicLocation(1, file);
    t.media = media;
    return t;
}

class CliCopyTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString root = dir.path() + "/ipod";
    QString dest = dir.path() + "/dest";

    void SetUp() override
    {
        const std::vector<ITunesTrack> tracks = {
            track("Abba", "Gold", 1, "Waterloo", "MPEG audio file", "AAAA.mp3", "waterloo"),
            track("Abba", "Gold", 2, "SOS", "MPEG audio file", "BBBB.mp3", "sos"),
            track("AC/DC", "Live", 3, "Thunder?", "AAC audio file", "CCCC.m4a", "thunder"),
            track("Band", "Film", 0, "Waterloo Clip", "MPEG-4 video file", "DDDD.m4v", "clip"),
        };
        ASSERT_TRUE(test::writeIPodFolder(root, tracks));
        ASSERT_TRUE(QDir().mkpath(dest));
    }
};

TEST_F(CliCopyTest, CopiesEverythingWithTheWindowsFirstRunDefaults)
{
    const CliRun run = runCopy({root, dest});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(filesUnder(dest), (QStringList{"ACDC/Live/03 Thunder.m4a", "Abba/Gold/01 Waterloo.mp3",
                                             "Abba/Gold/02 SOS.mp3", "Band/Film/Waterloo Clip.m4v"}));
    EXPECT_EQ(readFile(dest + "/Abba/Gold/02 SOS.mp3"), "sos");
    EXPECT_EQ(run.out, "Copied 4 files (0 KB), skipped 0 existing, 0 failed.\n");
    EXPECT_TRUE(run.err.contains("Copy completed!"));

    // Again: everything exists and is skipped, which is still success.
    writeFile(dest + "/Abba/Gold/02 SOS.mp3", "mine");
    const CliRun again = runCopy({root, dest});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "Copied 0 files (0 KB), skipped 4 existing, 0 failed.\n");
    EXPECT_EQ(readFile(dest + "/Abba/Gold/02 SOS.mp3"), "mine");

    const CliRun replace = runCopy({root, dest, "--existing=replace"});
    EXPECT_EQ(replace.status, 0);
    EXPECT_EQ(replace.out, "Copied 4 files (0 KB), skipped 0 existing, 0 failed.\n");
    EXPECT_EQ(readFile(dest + "/Abba/Gold/02 SOS.mp3"), "sos");
}

TEST_F(CliCopyTest, FiltersAndNamingOptions)
{
    struct Case {
        QStringList options;
        QStringList files;
    };
    const Case cases[] = {
        {{"--type=video", "--folders=none", "--name=none"}, {"Waterloo Clip.m4v"}},
        {{"--type=audio", "--search=Waterloo", "--folders=artist", "--name=artist,album,track"},
         {"Abba/Abba - Gold - 01 Waterloo.mp3"}},
        {{"--search=Waterloo", "--folders=album", "--name=track"}, {"Film/Waterloo Clip.m4v", "Gold/01 Waterloo.mp3"}},
        {{"--search=nothing-matches"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        const CliRun run = runCopy(QStringList{root, dest} + c.options);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(filesUnder(dest), c.files);
    }
}

TEST_F(CliCopyTest, QuestionsAndBadInput)
{
    // A missing destination is created only when --yes agrees.
    const QString missing = dir.path() + "/new/music";
    CliRun run = runCopy({root, missing});
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.err.contains("Destination folder does not exist. Create?"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/new"));
    EXPECT_TRUE(run.out.isEmpty());
    run = runCopy({root, missing, "--yes"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(filesUnder(missing).size(), 4);

    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    writeFile(dir.path() + "/a-file", "x");
    const Case cases[] = {
        {{root}, 2, "ROOT and DEST are needed"},
        {{root, dest, "--type=films"}, 2, "--type takes all, audio or video"},
        {{root, dest, "--folders=year"}, 2, "--folders takes genre, artist, album or none"},
        {{root, dest, "--name=title"}, 2, "--name takes artist, album, track or none"},
        {{root, dest, "--existing=maybe"}, 2, "--existing takes skip, replace or ask"},
        {{root, dest, "--colour"}, 2, "unknown option --colour"},
        {{dir.path() + "/no-ipod", dest}, 3, "quillet-cli: " + dir.path() + "/no-ipod: no such folder"},
        {{root, "   "}, 1, "quillet-cli:    : Invalid destination path."},
        {{root, ""}, 2, "DEST is empty"},
        {{root, dir.path() + "/a-file"}, 1, "quillet-cli: " + dir.path() + "/a-file: Unable to create folder."},
        {{root, root + "/Copies"}, 1, "Please choose a destination outside the iPod."},
        {{root, root + "/iPod_Control/Music"}, 1, "Please choose a destination outside the iPod."},
        {{root, root, "--yes"}, 1, "Please choose a destination outside the iPod."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        run = runCopy(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root + "/Copies"));  // the iPod is never written
}

TEST_F(CliCopyTest, TracksWhoseNamesCleanAlikeNeverShareAFile)
{
    const QChar nul(u'\0');
    const std::vector<ITunesTrack> tracks = {
        track("AC/DC", "Live", 0, "Intro", "MPEG audio file", "A.mp3", "acdc one"),
        track("Band", "Live", 0, "Intro", "MPEG audio file", "B.mp3", "band"),
        track("ACDC", "Live", 0, "Intro", "MPEG audio file", "C.mp3", "acdc two"),
        track("Nul", "Tags", 0, QStringLiteral("A") + nul + QStringLiteral("B"), "MPEG audio file", "D.mp3", "ab"),
        track("Nul", "Tags", 0, QStringLiteral("A") + nul + QStringLiteral("C"), "MPEG audio file", "E.mp3", "ac"),
    };
    const QString clashRoot = dir.path() + "/ipod-clash";
    ASSERT_TRUE(test::writeIPodFolder(clashRoot, tracks));
    const QStringList expected{"ACDC/Live/Intro (2).mp3", "ACDC/Live/Intro.mp3", "Band/Live/Intro.mp3",
                               "Nul/Tags/AB.mp3", "Nul/Tags/AC.mp3"};
    for (const char* existing : {"--existing=skip", "--existing=replace"}) {
        SCOPED_TRACE(existing);
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        const CliRun run = runCopy({clashRoot, dest, existing});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "Copied 5 files (0 KB), skipped 0 existing, 0 failed.\n");
        EXPECT_EQ(filesUnder(dest), expected);
        EXPECT_EQ(readFile(dest + "/ACDC/Live/Intro.mp3"), "acdc one");
        EXPECT_EQ(readFile(dest + "/ACDC/Live/Intro (2).mp3"), "acdc two");
        EXPECT_EQ(readFile(dest + "/Nul/Tags/AB.mp3"), "ab");
        EXPECT_EQ(readFile(dest + "/Nul/Tags/AC.mp3"), "ac");
    }
}

TEST_F(CliCopyTest, VanishedFilesAreReportedAndSkipped)
{
    QFile::remove(root + "/iPod_Control/Music/F01/BBBB.mp3");
    const CliRun run = runCopy({root, dest, "--folders=none", "--name=none"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("File not found: \"" + root + "/iPod_Control/Music/F01/BBBB.mp3\""))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "Copied 3 files (0 KB), skipped 0 existing, 1 failed, 1 not copied.\n");
    EXPECT_EQ(filesUnder(dest), (QStringList{"Thunder.m4a", "Waterloo Clip.m4v", "Waterloo.mp3"}));

    QDir(root + "/iPod_Control/Music/F01").removeRecursively();
    const CliRun gone = runCopy({root, dest, "--existing=replace"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.err.contains("Path not found: \"" + root + "/iPod_Control/Music/F01\"")) << gone.err.toStdString();
    EXPECT_EQ(gone.out, "Copied 0 files (0 KB), skipped 0 existing, 4 failed, 4 not copied.\n");
}

TEST_F(CliCopyTest, FullDriveEndsTheRunWithoutAPartialFile)
{
    const QString small = dir.path() + "/small";
    QDir().mkpath(small);
    auto mount = test::ScopedMount::tmpfs(small, 64 * 1024);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const std::vector<ITunesTrack> tracks = {
        track("A", "X", 1, "fits", "MPEG audio file", "A.mp3", QByteArray(20 * 1024, 'a')),
        track("A", "X", 2, "too big", "MPEG audio file", "B.mp3", QByteArray(200 * 1024, 'b')),
        track("A", "X", 3, "never reached", "MPEG audio file", "C.mp3", QByteArray(10, 'c')),
    };
    const QString bigRoot = dir.path() + "/ipod2";
    ASSERT_TRUE(test::writeIPodFolder(bigRoot, tracks));

    CliRun run = runCopy({bigRoot, small, "--folders=none"});
    EXPECT_EQ(run.status, 4);  // the free-space question is answered Cancel without --yes
    EXPECT_TRUE(run.err.contains("There is not enough space on drive " + small + " to copy all\nof the selected"))
        << run.err.toStdString();
    EXPECT_TRUE(filesUnder(small).isEmpty());

    // --yes copies as much as fits: the track that does not fit is skipped, the one after it that
    // does is copied.
    run = runCopy({bigRoot, small, "--folders=none", "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("This drive is full.")) << run.err.toStdString();
    EXPECT_EQ(filesUnder(small), (QStringList{"01 fits.mp3", "03 never reached.mp3"}));
    EXPECT_EQ(run.out, "Copied 2 files (20 KB), skipped 0 existing, 1 failed, 1 not copied.\n");

    // Without --yes the question is answered Cancel: the run stops and says what it left.
    QDir(small).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(small));
    run = runCopy({bigRoot, small, "--folders=none", "--existing=replace"});
    EXPECT_EQ(run.status, 4);
    QFile::remove(small + "/01 fits.mp3");
}

TEST_F(CliCopyTest, AReadOnlyDestinationIsRefusedBeforeTheRun)
{
    const QString backing = dir.path() + "/backing";
    QDir().mkpath(backing);
    auto mount = test::ScopedMount::readOnlyBind(backing, dest);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const CliRun run = runCopy({root, dest, "--folders=none", "--name=none", "--yes"});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains("The destination folder is read-only.")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Unable to create file")) << "one message, not one per song";
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();  // no run, so no summary
    EXPECT_TRUE(filesUnder(backing).isEmpty());
}

/// An iPod with one video of several chunks, and a destination that already holds its name.
class CliChunkedTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString root = dir.path() + "/ipod";
    QString dest = dir.path() + "/dest";
    QString target = dest + "/Film.m4v";
    qint64 size = 8 * qint64(50000000) + 123;

    void SetUp() override
    {
        writeFilmIPod(root, size, 'v');
        writeFile(target, "the old film");
    }

    /// An iPod at `ipod` whose one video "Film" is `bytes` bytes of `fill`.
    static void writeFilmIPod(const QString& ipod, qint64 bytes, char fill)
    {
        ITunesTrack video = track("Band", "Films", 0, "Film", "MPEG-4 video file", "VIDEO.m4v", {});
        video.fileSize = static_cast<quint32>(bytes);
        ASSERT_TRUE(test::writeIPodFolder(ipod, {video}));
        QFile file(ipod + "/iPod_Control/Music/F01/VIDEO.m4v");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, fill);
        for (qint64 written = 0; written < bytes; written += block.size())
            ASSERT_EQ(file.write(block.constData(), std::min<qint64>(block.size(), bytes - written)),
                      std::min<qint64>(block.size(), bytes - written));
    }

    /// Whether `path` is exactly `bytes` bytes of `fill`.
    static bool holdsFilm(const QString& path, qint64 bytes, char fill)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() != bytes)
            return false;
        while (!file.atEnd()) {
            const QByteArray block = file.read(1 << 20);
            if (block.count(fill) != block.size())
                return false;
        }
        return true;
    }

    /// Starts a copy that replaces the film and stops the program (SIGSTOP) once the chunked copy
    /// is under way: its temporary file exists and is not complete.
    bool startAndCatchMidCopy(QProcess& process, const QString& ipod = QString(),
                              const QString& folders = QStringLiteral("--folders=none"))
    {
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(test::quilletCliPath(),
                      {"copy", ipod.isEmpty() ? root : ipod, dest, folders, "--name=none", "--existing=replace"});
        if (!process.waitForStarted())
            return false;
        QElapsedTimer timer;
        timer.start();
        const auto pid = static_cast<pid_t>(process.processId());
        while (timer.elapsed() < 60000 && process.state() == QProcess::Running) {
            // The scratch file may have no name: it is found among the program's open files.
            const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
            for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                const QString link = QFile::symLinkTarget(fds + "/" + fd);
                if (!link.startsWith(dest + "/"))  // the scratch file is the one file open there
                    continue;
                const qint64 written = QFileInfo(fds + "/" + fd).size();
                if (written > 0) {
                    ::kill(pid, SIGSTOP);
                    return QFileInfo(fds + "/" + fd).size() < size;
                }
            }
            QThread::usleep(200);
        }
        return false;
    }
};

TEST_F(CliChunkedTest, KilledMidCopyLeavesTheOldFileAndNoPartialOne)
{
    QProcess process;
    const bool caught = startAndCatchMidCopy(process);
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    ASSERT_TRUE(caught) << "the copy finished before it could be caught in the middle";
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(readFile(target), "the old film");
    EXPECT_EQ(filesUnder(dest), QStringList{"Film.m4v"});  // the unnamed scratch file died with it

    const CliRun run = runCopy({root, dest, "--folders=none", "--name=none", "--existing=replace"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(filesUnder(dest), QStringList{"Film.m4v"});
}

TEST_F(CliChunkedTest, InterruptStopsAfterTheChunkLikeCancel)
{
    QProcess process;
    const bool caught = startAndCatchMidCopy(process);
    const auto pid = static_cast<pid_t>(process.processId());
    ::kill(pid, SIGINT);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_TRUE(caught) << "the copy finished before it could be caught in the middle";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(readFile(target), "the old film");
    EXPECT_EQ(filesUnder(dest), QStringList{"Film.m4v"});  // the scratch folder was removed
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "Copied 0 files (0 KB), skipped 0 existing, 0 failed, 1 not copied.\n");
}

TEST_F(CliChunkedTest, TwoRunsIntoOneDestinationKeepTheirFilesApart)
{
    // Run A is caught in the middle of its film, then run B from another iPod in the middle of
    // the same destination name; A finishes first, then B. Each must rename its own data only.
    const QString other = dir.path() + "/other-ipod";
    const qint64 otherSize = 3 * qint64(50000000) + 77;
    writeFilmIPod(other, otherSize, 'w');
    QProcess a;
    QProcess b;
    const bool caughtA = startAndCatchMidCopy(a);
    const bool caughtB = startAndCatchMidCopy(b, other);
    ::kill(static_cast<pid_t>(a.processId()), SIGCONT);
    ASSERT_TRUE(a.waitForFinished(60000));
    const bool aWhole = holdsFilm(target, size, 'v');
    ::kill(static_cast<pid_t>(b.processId()), SIGCONT);
    ASSERT_TRUE(b.waitForFinished(60000));
    ASSERT_TRUE(caughtA && caughtB) << "a copy finished before it could be caught in the middle";
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_TRUE(aWhole) << "after run A the film is not A's";
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_TRUE(holdsFilm(target, otherSize, 'w')) << "after run B the film is not B's";
    EXPECT_EQ(filesUnder(dest), QStringList{"Film.m4v"});
}

TEST_F(CliChunkedTest, ASecondSignalEndsAtOnceWithoutScratchFiles)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        QProcess process;
        const bool caught = startAndCatchMidCopy(process);
        const auto pid = static_cast<pid_t>(process.processId());
        ::kill(pid, signal);
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_TRUE(caught) << "the copy finished before it could be caught in the middle";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 128 + signal);
        EXPECT_EQ(readFile(target), "the old film");
        EXPECT_EQ(filesUnder(dest), QStringList{"Film.m4v"});
    }
}

TEST_F(CliChunkedTest, ASecondSignalLeavesNoFolderTheRunMade)
{
    // The second signal ends the program at once, from another thread than the copy's: the
    // artist and album folders made for the film go with its scratch file. Two different signals,
    // so that the stopped process has both pending (a second SIGINT would merge with the first).
    QProcess process;
    const bool caught = startAndCatchMidCopy(process, QString(), QStringLiteral("--folders=artist,album"));
    const auto pid = static_cast<pid_t>(process.processId());
    ::kill(pid, SIGINT);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_TRUE(caught) << "the copy finished before it could be caught in the middle";
    // Ended by the second at once, or (when the copy reached its cancel point between the two)
    // by the first: either way nothing of the run stays.
    EXPECT_TRUE(process.exitCode() == 128 + SIGTERM || process.exitCode() == 128 + SIGINT) << process.exitCode();
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Film.m4v"})
        << "exit " << process.exitCode() << ": " << process.readAllStandardError().toStdString()
        << test::filesUnder(dest).join(' ').toStdString() << " / "
        << QDir(dest + "/Band")
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(' ')
               .toStdString();
}

/// Whether the main thread of `pid` blocks SIGINT and SIGTERM, read from /proc/PID/status.
bool blocksStopSignals(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigBlk:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            const quint64 wanted = (quint64(1) << (SIGINT - 1)) | (quint64(1) << (SIGTERM - 1));
            return (mask & wanted) == wanted;
        }
    return false;
}

/// Whether `pid` has a signalfd open, read from /proc/PID/fdinfo: copy's stop handling is set up.
bool readsSignalsThroughASignalfd(pid_t pid)
{
    const QString fdinfo = QStringLiteral("/proc/%1/fdinfo").arg(pid);
    for (const QString& fd : QDir(fdinfo).entryList(QDir::Files)) {
        QFile info(fdinfo + "/" + fd);
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains("\nsigmask:"))
            return true;
    }
    return false;
}

/// Whether `signal` waits, sent to `pid` and not yet taken by it (its signalfd not yet read),
/// read from the process's shared pending set in /proc/PID/status.
bool holdsPendingSignal(pid_t pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("ShdPnd:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) & (quint64(1) << (signal - 1))) != 0;
    return false;
}

/// Waits (at most `limitMs`) until `done` holds while `process` runs; whether it came to hold.
bool whileRunningUntil(const QProcess& process, const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= limitMs || process.state() != QProcess::Running)
            return false;
        QThread::usleep(100);
    }
    return true;
}

/// Whether the main thread of `pid` is inside a write(2) to `fd`, read from /proc/PID/syscall.
bool isWritingTo(pid_t pid, int fd)
{
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    return syscall.open(QIODevice::ReadOnly)
           && syscall.readAll().startsWith(QStringLiteral("%1 0x%2 ").arg(SYS_write).arg(fd, 0, 16).toLatin1());
}

/// The folders under `folder` with no file anywhere beneath them, relative, sorted.
QStringList emptyFoldersUnder(const QString& folder)
{
    QStringList empty;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (filesUnder(path).isEmpty())
            empty << QDir(folder).relativeFilePath(path);
    }
    empty.sort();
    return empty;
}

/// A pipe for a child's standard output, filled up before the child starts: the child's first
/// write blocks until drain() reads, so nothing the child does after that write can happen
/// before the test lets it.
class HeldOutput {
  public:
    HeldOutput()
    {
        if (::pipe2(m_fds, O_CLOEXEC) != 0)
            return;
        const int flags = ::fcntl(m_fds[1], F_GETFL);
        ::fcntl(m_fds[1], F_SETFL, flags | O_NONBLOCK);
        const QByteArray filler(4096, 'f');
        while (::write(m_fds[1], filler.constData(), static_cast<size_t>(filler.size())) > 0)
            m_filled += filler.size();
        while (::write(m_fds[1], "f", 1) > 0)
            ++m_filled;
        ::fcntl(m_fds[1], F_SETFL, flags);  // the child's writes wait for room
    }
    ~HeldOutput()
    {
        for (const int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    bool ok() const { return m_fds[0] >= 0 && m_filled > 0; }
    /// The end to make the child's stdout (in the child, before exec).
    int childEnd() const { return m_fds[1]; }
    /// Once the child has started: only the child writes from here on.
    void closeChildEnd()
    {
        ::close(m_fds[1]);
        m_fds[1] = -1;
    }
    /// Reads until every writer has closed the pipe (the child has ended) or `timeoutMs` has
    /// passed; returns what the child wrote, or nothing when the pipe is still open then.
    std::optional<QByteArray> drain(int timeoutMs)
    {
        QByteArray all;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            pollfd fd{m_fds[0], POLLIN, 0};
            const auto left = static_cast<int>(std::max<qint64>(0, timeoutMs - timer.elapsed()));
            if (::poll(&fd, 1, left) < 0 && errno != EINTR)
                return std::nullopt;
            char buffer[4096];
            const ssize_t n = (fd.revents & (POLLIN | POLLHUP)) ? ::read(m_fds[0], buffer, sizeof buffer) : -1;
            if (n == 0)
                return all.mid(m_filled);
            if (n > 0)
                all.append(buffer, n);
        }
        return std::nullopt;
    }

  private:
    int m_fds[2] = {-1, -1};
    qsizetype m_filled = 0;
};

TEST_F(CliCopyTest, StopSignalsInTheFirstMillisecondsEndTheCommandCleanly)
{
    // A stop signal in the first milliseconds, before, as and after the run starts, ends the
    // command through its own handling: 130 for SIGINT and 143 for SIGTERM, never killed
    // half-started, and it leaves only whole copies under their own names, no scratch file and
    // no folder that the run made and left empty. The command's stdout is held full and it runs
    // with --verbose, so it waits on its first line (the first file it copied) until the signal
    // has been sent: each signal lands before the command could end.
    enum class Moment {
        BeforeItStarts,   // sent before exec, pending under the signal mask the program starts with
        OwnCodeRuns,      // the program has blocked them, before the libraries' start-up
        HandlerIsReady,   // copy reads them through its signalfd
        FirstFileCopied,  // the first file has its destination name
        FirstLineOut,     // inside its first write to stdout
    };
    const std::map<QString, QByteArray> copies = {
        {"ACDC/Live/03 Thunder.m4a", "thunder"},
        {"Abba/Gold/01 Waterloo.mp3", "waterloo"},
        {"Abba/Gold/02 SOS.mp3", "sos"},
        {"Band/Film/Waterloo Clip.m4v", "clip"},
    };
    const auto reached = [&](Moment moment, pid_t pid) {
        switch (moment) {
        case Moment::BeforeItStarts:
            return true;
        case Moment::OwnCodeRuns:
            return blocksStopSignals(pid);
        case Moment::HandlerIsReady:
            return readsSignalsThroughASignalfd(pid);
        case Moment::FirstFileCopied:
            return std::any_of(copies.begin(), copies.end(),
                               [&](const auto& copy) { return QFileInfo::exists(dest + "/" + copy.first); });
        case Moment::FirstLineOut:
            return isWritingTo(pid, STDOUT_FILENO);
        }
        return false;
    };
    const std::pair<Moment, const char*> moments[] = {
        {Moment::BeforeItStarts, "before it starts"},     {Moment::OwnCodeRuns, "as its own code runs"},
        {Moment::HandlerIsReady, "once copy reads them"}, {Moment::FirstFileCopied, "after the first file"},
        {Moment::FirstLineOut, "in its first write"},
    };
    for (const auto& [moment, when] : moments)
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(testing::Message() << (signal == SIGINT ? "SIGINT " : "SIGTERM ") << when);
            ASSERT_TRUE(QDir(dest).removeRecursively() && QDir().mkpath(dest));
            HeldOutput out;
            ASSERT_TRUE(out.ok());
            QProcess process;
            process.setStandardInputFile(QProcess::nullDevice());
            const int outFd = out.childEnd();
            const bool beforeItStarts = moment == Moment::BeforeItStarts;
            process.setChildProcessModifier([outFd, signal, beforeItStarts] {
                ::dup2(outFd, STDOUT_FILENO);
                if (beforeItStarts) {
                    sigset_t stop;
                    sigemptyset(&stop);
                    sigaddset(&stop, signal);
                    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
                    ::kill(::getpid(), signal);
                }
            });
            process.start(test::quilletCliPath(), {"copy", root, dest, "--verbose"});
            ASSERT_TRUE(process.waitForStarted());
            out.closeChildEnd();
            const auto pid = static_cast<pid_t>(process.processId());
            QElapsedTimer timer;
            timer.start();
            bool atMoment = false;
            while (!(atMoment = reached(moment, pid)) && timer.elapsed() < 60000
                   && process.state() == QProcess::Running)
                QThread::usleep(100);
            if (!beforeItStarts && process.state() == QProcess::Running)
                ::kill(pid, signal);
            const std::optional<QByteArray> lines = out.drain(120000);
            const bool ended = process.waitForFinished(120000);
            if (!ended) {
                process.kill();
                process.waitForFinished();
            }
            ASSERT_TRUE(atMoment) << "the command never got there";
            ASSERT_TRUE(lines && ended) << "the command did not end";
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 128 + signal) << lines->constData();
            for (const QString& file : filesUnder(dest)) {
                const auto copy = copies.find(file);
                EXPECT_TRUE(copy != copies.end() && readFile(dest + "/" + file) == copy->second)
                    << "left under the destination: " << file.toStdString();
            }
            EXPECT_EQ(emptyFoldersUnder(dest), QStringList());
            // Sent before the program's first instruction, the stop keeps the run from starting.
            if (beforeItStarts) {
                EXPECT_EQ(filesUnder(dest), QStringList());
            }
        }
}

TEST_F(CliCopyTest, SpecialFilesOnTheIPodNeitherHangNorCopy)
{
    // A FIFO would block a plain open for ever; a device node would copy until the disk is full.
    const QString fifo = root + "/iPod_Control/Music/F01/AAAA.mp3";
    const QString device = root + "/iPod_Control/Music/F01/BBBB.mp3";
    ASSERT_TRUE(QFile::remove(fifo) && QFile::remove(device));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0644, makedev(1, 5)), 0);
    const CliRun run = runCopy({root, dest, "--folders=none", "--name=none"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("Unable to read file: \"" + fifo + "\" on the iPod\nError 75: Not a regular file"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Unable to read file: \"" + device + "\" on the iPod")) << run.err.toStdString();
    EXPECT_EQ(run.out, "Copied 2 files (0 KB), skipped 0 existing, 2 failed, 2 not copied.\n");
    EXPECT_EQ(filesUnder(dest), (QStringList{"Thunder.m4a", "Waterloo Clip.m4v"}));
}

TEST(CliStalledIPod, ASecondInterruptEndsACommandStuckOnAStalledIPod)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/ipod";
    const QString dest = dir.path() + "/dest";
    ASSERT_TRUE(QDir().mkpath(root) && QDir().mkpath(dest));
    test::FuseFatMount fat(dir.path() + "/ipod.img", root, 32);
    if (!fat.ok())
        GTEST_SKIP() << "needs mkfs.vfat, fusefat and FUSE";
    ASSERT_TRUE(test::writeIPodFolder(
        root, {track("A", "X", 1, "Song", "MPEG audio file", "AAAA.mp3", QByteArray(64 * 1024, 's'))}));

    ::kill(fat.daemon(), SIGSTOP);  // the iPod stops answering; nothing here touches it any more
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(test::quilletCliPath(), {"copy", root, dest});
    ASSERT_TRUE(process.waitForStarted());
    const auto pid = static_cast<pid_t>(process.processId());
    // Two signals that are both still pending are one: each is sent once the command can tell
    // it apart, its stop handling set up, and the first one taken.
    const bool ready = whileRunningUntil(process, [&] { return readsSignalsThroughASignalfd(pid); });
    if (ready)
        ::kill(pid, SIGINT);  // a stop request, which the stuck command cannot act on
    const bool taken = ready && whileRunningUntil(process, [&] { return !holdsPendingSignal(pid, SIGINT); });
    ::kill(pid, SIGINT);  // the second ends it at once
    const bool ended = process.waitForFinished(60000);
    ::kill(fat.daemon(), SIGCONT);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(ready) << "the command never set up its stop handling";
    ASSERT_TRUE(taken) << "the first SIGINT was not taken, or it ended the command";
    ASSERT_TRUE(ended) << "the second SIGINT did not end a command stuck on a stalled iPod";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(filesUnder(dest).isEmpty());
}

TEST(CliFatDestination, AScratchFileLeftByAKilledRunNamesItsProcessAndTheNextRunRemovesIt)
{
    // FAT has no unnamed files, so a killed copy leaves its hidden scratch file behind.
    QTemporaryDir dir;
    const QString root = dir.path() + "/ipod";
    const QString dest = dir.path() + "/fat";
    ASSERT_TRUE(QDir().mkpath(dest));
    test::FuseFatMount fat(dir.path() + "/fat.img", dest, 128);
    if (!fat.ok())
        GTEST_SKIP() << "needs mkfs.vfat, fusefat and FUSE";
    const QByteArray media(45 * 1000 * 1000, 'm');  // one call, under the chunk threshold
    ASSERT_TRUE(test::writeIPodFolder(root, {track("A", "X", 1, "Song", "MPEG audio file", "AAAA.mp3", media)}));

    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(test::quilletCliPath(), {"copy", root, dest, "--folders=none", "--name=none"});
    ASSERT_TRUE(process.waitForStarted());
    const auto pid = static_cast<pid_t>(process.processId());
    QString scratch;
    QElapsedTimer timer;
    timer.start();
    while (scratch.isEmpty() && timer.elapsed() < 30000 && process.state() == QProcess::Running) {
        for (const QFileInfo& entry : QDir(dest).entryInfoList(QDir::Files | QDir::Hidden))
            if (entry.fileName().startsWith(".quillet-") && entry.size() > 0) {
                ::kill(pid, SIGKILL);
                scratch = entry.fileName();
            }
        QThread::usleep(200);
    }
    process.waitForFinished();
    ASSERT_FALSE(scratch.isEmpty()) << "the copy finished before it could be caught in the middle";
    EXPECT_EQ(scratch, QStringLiteral(".quillet-%1-0-Song.mp3.part").arg(pid));
    EXPECT_EQ(filesUnder(dest), QStringList{scratch});

    const CliRun run = runCopy({root, dest, "--folders=none", "--name=none"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(filesUnder(dest), QStringList{"Song.mp3"});
    EXPECT_EQ(QFileInfo(dest + "/Song.mp3").size(), media.size());
}

}  // namespace
}  // namespace quillet
