// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli devices, run as the real program: the named folders that hold an iPod are listed
// after whatever the machine has mounted, each as the chooser's entry text.

#include "support/cli_runner.h"
#include "support/itunesdb_writer.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct DevicesRun {
    int status = -1;
    QStringList lines;
    QByteArray err;
};

DevicesRun runDevices(const QStringList& args, const QString& workingFolder = QString())
{
    const test::CliRun run = test::runQuilletCli(QStringList{QStringLiteral("devices")} + args, 60000, workingFolder);
    const QString out = QString::fromUtf8(run.out);
    return DevicesRun{run.status, out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), run.err};
}

TEST(CliDevices, ListsTheNamedIPodsLastInTheOrderGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString second = dir.filePath(QStringLiteral("Second iPod"));
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString plain = dir.filePath(QStringLiteral("no iPod here"));
    ASSERT_TRUE(test::writeOneSongIPod(second));
    ASSERT_TRUE(test::writeOneSongIPod(first));
    ASSERT_TRUE(QDir().mkpath(plain));

    // A relative path is taken from the working folder, as the shell gives it.
    const DevicesRun run = runDevices(
        {QStringLiteral("--device"), second, QStringLiteral("--device"), plain, QStringLiteral("--device=first/")},
        dir.path());

    EXPECT_EQ(run.status, 0) << run.err.constData();
    ASSERT_GE(run.lines.size(), 2) << run.err.constData();
    EXPECT_EQ(run.lines.mid(run.lines.size() - 2),
              QStringList({QStringLiteral("(") + second + QStringLiteral(") Second iPod"),
                           QStringLiteral("(") + first + QStringLiteral(") first")}));
    for (const QString& line : run.lines)
        EXPECT_FALSE(line.contains(plain)) << qPrintable(line);
}

TEST(CliDevices, CompressedOnlyAndSQLiteOnlyIPodsAreIPodsAnEmptyDatabaseIsNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::ITunesDBOptions packed;
    packed.compressed = true;
    const QByteArray cdb = test::iTunesDBBytes({}, packed);
    const QString nano = dir.filePath(QStringLiteral("nano"));
    const QString nano7 = dir.filePath(QStringLiteral("nano7"));
    const QString emptyDb = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(test::writeITunesCDBFile(nano, cdb));
    ASSERT_TRUE(test::writeITunesDBFile(nano, {}));
    ASSERT_TRUE(test::writeITunesCDBFile(nano7, cdb));
    ASSERT_TRUE(test::writeITunesDBFile(emptyDb, {}));

    const DevicesRun run = runDevices(
        {QStringLiteral("--device"), nano, QStringLiteral("--device"), emptyDb, QStringLiteral("--device"), nano7});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    ASSERT_GE(run.lines.size(), 2) << run.err.constData();
    EXPECT_EQ(run.lines.mid(run.lines.size() - 2),
              QStringList({QStringLiteral("(") + nano + QStringLiteral(") nano"),
                           QStringLiteral("(") + nano7 + QStringLiteral(") nano7")}));
    for (const QString& line : run.lines)
        EXPECT_FALSE(line.contains(emptyDb)) << qPrintable(line);
}

TEST(CliDevices, BadArgumentsGiveTheUsage)
{
    for (const QStringList& args : {QStringList{QStringLiteral("--device")}, QStringList{QStringLiteral("/mnt")},
                                    QStringList{QStringLiteral("--device=")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const DevicesRun run = runDevices(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.lines.isEmpty());
        EXPECT_TRUE(run.err.contains("usage: quillet-cli devices")) << run.err.constData();
    }
}

}  // namespace
}  // namespace quillet
