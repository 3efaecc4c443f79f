// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy against a destination that other programs, links and a second run change
// under it: nothing outside the destination is written, no file is replaced unasked.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/fuse_fat_mount.h"
#include "support/itunesdb_writer.h"
#include "support/qt_printers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quillet {
namespace {

using test::filesUnder;
using test::ITunesTrack;
using test::readFile;
using test::treeSnapshot;
using test::writeFile;

/// An iPod of `count` songs in two artists' albums, each song's bytes starting with `mark`, so
/// that two such iPods give the same names and different files.
void writeMarkedIPod(const QString& root, int count, char mark)
{
    std::vector<ITunesTrack> tracks;
    for (int n = 0; n < count; ++n) {
        ITunesTrack t;
        t.artist = n % 2 ? QStringLiteral("Abba") : QStringLiteral("Blondie");
        t.album = QStringLiteral("Album %1").arg(n % 3);
        t.title = QStringLiteral("Song %1").arg(n);
        t.trackNumber = static_cast<quint32>(n + 1);
        t.kind = QStringLiteral("MPEG audio file");
        t.location = test::musicLocation(n % 4, QStringLiteral("S%1.mp3").arg(n));
        t.media = QByteArray(1, mark) + QByteArray::number(n) + QByteArray(2000 + n * 37, mark);
        tracks.push_back(t);
    }
    ASSERT_TRUE(test::writeIPodFolder(root, tracks));
}

/// The numbers of the summary line: copied and skipped.
struct Counts {
    int copied = -1;
    int skipped = -1;
};

Counts countsOf(const QByteArray& out)
{
    static const QRegularExpression line(QStringLiteral("Copied (\\d+) files \\([^)]*\\), skipped (\\d+) existing"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(out));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

TEST(CliTwoRuns, WithSkipTheyNeverReplaceEachOthersFiles)
{
    // Two runs from two iPods whose songs have the same names copy into one destination at the
    // same time, each told to skip what exists. Every file must end up as one run's copy, and
    // each run must have copied exactly the files that hold its bytes: a run that says it copied
    // a file the other then replaced lost that song for the user.
    QTemporaryDir dir;
    const QString ipodA = dir.path() + "/ipod-a";
    const QString ipodB = dir.path() + "/ipod-b";
    constexpr int kSongs = 43;
    writeMarkedIPod(ipodA, kSongs, 'a');
    writeMarkedIPod(ipodB, kSongs, 'b');
    const auto beforeA = treeSnapshot(ipodA);
    const auto beforeB = treeSnapshot(ipodB);

    const QString fatFolder = dir.path() + "/fat";
    ASSERT_TRUE(QDir().mkpath(fatFolder));
    test::FuseFatMount fat(dir.path() + "/fat.img", fatFolder, 64);
    struct Volume {
        const char* name;
        QString folder;
    };
    std::vector<Volume> volumes{{"the test machine's disk", dir.path() + "/disk"}};
    if (fat.ok())
        volumes.push_back({"a FAT image", fatFolder});
    else
        ADD_FAILURE() << "needs mkfs.vfat, fusefat and FUSE for the FAT half";

    for (const Volume& volume : volumes) {
        SCOPED_TRACE(volume.name);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            const QString dest = volume.folder + QStringLiteral("/round%1").arg(round);
            ASSERT_TRUE(QDir().mkpath(dest));
            // Half the rounds find the album folders there already: every folder is then not the
            // run's own.
            if (round % 2) {
                for (const char* artist : {"Abba", "Blondie"}) {
                    for (int album = 0; album < 3; ++album) {
                        const QString folder = QStringLiteral("/%1/Album %2").arg(QString::fromUtf8(artist)).arg(album);
                        ASSERT_TRUE(QDir().mkpath(dest + folder));
                    }
                }
            }
            QProcess a;
            QProcess b;
            for (QProcess* process : {&a, &b}) {
                process->setStandardInputFile(QProcess::nullDevice());
                process->start(test::quilletCliPath(),
                               {"copy", process == &a ? ipodA : ipodB, dest, "--existing=skip", "--yes", "--quiet"});
            }
            ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
            ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
            ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
            const Counts countsA = countsOf(a.readAllStandardOutput());
            const Counts countsB = countsOf(b.readAllStandardOutput());

            const QStringList files = filesUnder(dest);
            ASSERT_EQ(files.size(), kSongs) << files.join('\n').toStdString();
            int holdA = 0;
            int holdB = 0;
            for (const QString& file : files) {
                const QByteArray bytes = readFile(dest + "/" + file);
                holdA += bytes.startsWith('a') ? 1 : 0;
                holdB += bytes.startsWith('b') ? 1 : 0;
            }
            EXPECT_EQ(holdA + holdB, kSongs);
            EXPECT_EQ(countsA.copied, holdA);
            EXPECT_EQ(countsB.copied, holdB);
            EXPECT_EQ(countsA.copied + countsA.skipped, kSongs);
            EXPECT_EQ(countsB.copied + countsB.skipped, kSongs);
            if (::testing::Test::HasFailure())
                break;
        }
    }
    EXPECT_EQ(treeSnapshot(ipodA), beforeA);
    EXPECT_EQ(treeSnapshot(ipodB), beforeB);
}

TEST(CliPlaylistFiles, ALinkUnderAPlaylistsNameIsNeverWrittenThrough)
{
    // A playlist file is written beside its name and then takes it: a link found there is a name
    // like any other, replaced only when the user said so, and never followed to its target.
    enum class Link { ToTheIPodsDatabase, ToAFileOutside, Dangling };
    struct Case {
        const char* name;
        Link link;
        const char* existing;
    };
    const Case cases[] = {
        {"a link to the iPod's database, replace", Link::ToTheIPodsDatabase, "--existing=replace"},
        {"a link to a file outside, replace", Link::ToAFileOutside, "--existing=replace"},
        {"a dangling link, replace", Link::Dangling, "--existing=replace"},
        {"a link to the iPod's database, skip", Link::ToTheIPodsDatabase, "--existing=skip"},
        {"a dangling link, skip", Link::Dangling, "--existing=skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path() + "/ipod";
        const QString dest = dir.path() + "/dest";
        const QString outside = dir.path() + "/outside.txt";
        ITunesTrack song;
        song.artist = "Abba";
        song.album = "Gold";
        song.title = "Dancing Queen";
        song.kind = "MPEG audio file";
        song.id = 7;
        song.location = test::musicLocation(0, "DQ.mp3");
        song.media = QByteArray(3000, 'q');
        test::ITunesDBOptions options;
        options.playlistSets = {test::ITunesPlaylistSet{2, {{"iPod", {7}, true}, {"Dup", {7}}}}};
        ASSERT_TRUE(test::writeIPodFolder(root, {song}, options));
        writeFile(outside, "the user's notes");
        const auto ipodBefore = treeSnapshot(root);
        ASSERT_TRUE(QDir().mkpath(dest + "/Playlists"));
        const QString playlist = dest + "/Playlists/Dup.m3u8";
        const QString target = c.link == Link::ToTheIPodsDatabase ? root + "/iPod_Control/iTunes/iTunesDB"
                               : c.link == Link::ToAFileOutside   ? outside
                                                                  : dir.path() + "/created-through-the-link";
        ASSERT_TRUE(QFile::link(target, playlist));

        const test::CliRun run = test::runQuilletCli({"copy", root, dest, "--yes", "--playlists", c.existing}, 120000);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(treeSnapshot(root), ipodBefore);
        EXPECT_EQ(readFile(outside), "the user's notes");
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/created-through-the-link"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  (QStringList{"dest", "ipod", "outside.txt"}));
        const QFileInfo written(playlist);
        if (QString::fromLatin1(c.existing) == "--existing=replace") {
            EXPECT_FALSE(written.isSymLink());
            EXPECT_TRUE(readFile(playlist).contains("Dancing Queen"));
        } else {
            EXPECT_TRUE(written.isSymLink());
            EXPECT_EQ(written.symLinkTarget(), target);
        }
    }
}

TEST(CliCopySummary, TheSizeIsTheBytesCopiedNotTheDatabases)
{
    // The database's size field says 3 KB of an 11 MB file (it wraps past 4 GiB, and tools
    // write it wrong): the summary counts what was copied.
    QTemporaryDir dir;
    const QString root = dir.path() + "/ipod";
    ITunesTrack film;
    film.artist = "Band";
    film.album = "Films";
    film.title = "Film";
    film.kind = "MPEG-4 video file";
    film.location = test::musicLocation(1, "FILM.m4v");
    film.media = QByteArray(11 * 1024 * 1024, 'f');
    film.fileSize = 3 * 1024;
    ASSERT_TRUE(test::writeIPodFolder(root, {film}));
    const auto ipodBefore = treeSnapshot(root);
    const test::CliRun run =
        test::runQuilletCli({"copy", root, dir.path() + "/dest", "--yes", "--folders=none", "--name=none"}, 120000);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), "Copied 1 files (11.0 MB), skipped 0 existing, 0 failed.\n");
    EXPECT_EQ(QFileInfo(dir.path() + "/dest/Film.m4v").size(), film.media->size());
    EXPECT_EQ(treeSnapshot(root), ipodBefore);
}

}  // namespace
}  // namespace quillet
