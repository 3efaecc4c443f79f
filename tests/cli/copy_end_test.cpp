// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// How quillet-cli copy ends when not every song made it: no "Copy completed!", the summary line
// counting every song that is not in DEST, and the messages naming the song before the path.

#include "support/cli_runner.h"
#include "support/file_helpers.h"
#include "support/itunesdb_writer.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::ITunesTrack;

// Builds an iPod folder of three songs, deletes the media file of one, and runs the real copy
// command twice into the same destination. The first run has to exit with 1 and account for the
// lost song. The second, after that file is put back, has to exit with 0, and its skip count
// depends on what the first run left behind.
ITunesTrack song(const QString& artist, const QString& title, const QString& file)
{
    ITunesTrack t;
    t.artist = artist;
    t.album = QStringLiteral("Gold");
    t.title = title;
    t.kind = QStringLiteral("MPEG audio file");
    t.location = test::musicLocation(1, file);
    // The title doubles as the file's content, so the three files total 8 + 3 + 8 = 19 bytes and
    // the summaries show 0 KB.
    t.media = title.toUtf8();
    return t;
}

TEST(CliCopyEnd, ARunThatLostASongSaysSoWithoutCopyCompleted)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/ipod");
    const QString dest = dir.path() + QStringLiteral("/dest");
    ASSERT_TRUE(test::writeIPodFolder(
        root, {song(QStringLiteral("Abba"), QStringLiteral("Waterloo"), QStringLiteral("AAAA.mp3")),
               song(QStringLiteral("Abba"), QStringLiteral("SOS"), QStringLiteral("BBBB.mp3")),
               song(QStringLiteral("Abba"), QStringLiteral("Fernando"), QStringLiteral("CCCC.mp3"))}));
    ASSERT_TRUE(QDir().mkpath(dest));
    const QString sos = root + QStringLiteral("/iPod_Control/Music/F01/BBBB.mp3");
    // Only the media file goes; the database still lists SOS, so the command tries to copy it and
    // fails. A wrong path would stop the test here.
    ASSERT_TRUE(QFile::remove(sos));

    const test::CliRun run = test::runQuilletCli(
        {QStringLiteral("copy"), root, dest, QStringLiteral("--folders=none"), QStringLiteral("--name=none")});
    const QString err = QString::fromUtf8(run.err);
    EXPECT_EQ(run.status, 1) << run.err.constData();
    // The lost song counts twice, as failed and as not copied: 2 + 1 makes the three songs.
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("Copied 2 files (0 KB), skipped 0 existing, 1 failed, 1 not copied.\n"));
    EXPECT_FALSE(err.contains(QStringLiteral("Copy completed!"))) << run.err.constData();
    // Matching across the line break pins the order, song first and path second.
    EXPECT_TRUE(
        err.contains(QStringLiteral("Abba \u2013 SOS\nFile not found: \"") + sos + QStringLiteral("\" on the iPod")))
        << run.err.constData();
    EXPECT_EQ(err.count(QStringLiteral("Copied ")), 0) << "the summary line comes once, on standard output";
    EXPECT_EQ(test::filesUnder(dest), (QStringList{"Fernando.mp3", "Waterloo.mp3"}));

    // With every song there, the run is complete again.
    test::writeFile(sos, "SOS");
    // Without --existing, the two files already there are skipped, so only SOS is copied.
    const test::CliRun again = test::runQuilletCli(
        {QStringLiteral("copy"), root, dest, QStringLiteral("--folders=none"), QStringLiteral("--name=none")});
    EXPECT_EQ(again.status, 0) << again.err.constData();
    EXPECT_EQ(again.out, "Copied 1 files (0 KB), skipped 2 existing, 0 failed.\n");
    EXPECT_TRUE(again.err.contains("Copy completed!")) << again.err.constData();
}

}  // namespace
}  // namespace quillet
