// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/ffmpeg_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillet::test {

// Runs ffmpeg as a child process and blocks until it ends; the three checks at the end then cover
// no finish, an error code and an empty result in turn.
void writeWithFfmpeg(const QString& path, const QStringList& args, const QStringList& metadata)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList all{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error"), QStringLiteral("-y")};
    // The order matters to ffmpeg: an option applies to the next file named after it, so the
    // metadata entries must stand between the inputs in `args` and the output path.
    all << args;
    for (const QString& entry : metadata)
        all << QStringLiteral("-metadata") << entry;
    all << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    // Also false when ffmpeg could not be started at all, so a missing program fails here without
    // using up the 60 seconds.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "ffmpeg did not finish for " << path.toStdString();
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(path).size(), 0) << path.toStdString();
}

}  // namespace quillet::test
