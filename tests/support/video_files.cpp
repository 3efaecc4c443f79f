#include "support/video_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace quillet::test {

void writeVideo(const QString& path, const QStringList& metadata, IndexPlace index)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=1:sample_rate=44100"), QStringLiteral("-shortest"),
                     QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                     QStringLiteral("-b:a"), QStringLiteral("64k")};
    if (index == IndexPlace::First)
        args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    for (const QString& entry : metadata)
        args << QStringLiteral("-metadata") << entry;
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "ffmpeg did not finish for " << path.toStdString();
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(path).size(), 0) << path.toStdString();
}

}  // namespace quillet::test
