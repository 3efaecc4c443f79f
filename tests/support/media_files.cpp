#include "support/media_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace quillet::test {

void writeTone(const QString& path, const QStringList& metadata)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString ext = QFileInfo(path).suffix().toLower();
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1:sample_rate=44100")};
    if (ext == u"mp3")
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a") << QStringLiteral("64k");
    else if (ext == u"m4a")
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("64k");
    else if (ext == u"aiff" || ext == u"aif" || ext == u"aac")
        args << QStringLiteral("-write_id3v2") << QStringLiteral("1");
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
