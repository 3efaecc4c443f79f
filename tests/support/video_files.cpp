// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/video_files.h"

#include "support/ffmpeg_file.h"

namespace quillet::test {

// Builds an ffmpeg command line with two generated inputs, a picture and a tone, encoded as MPEG-4
// video and AAC audio, and passes it with the tags to writeWithFfmpeg.
void writeVideo(const QString& path, const QStringList& metadata, IndexPlace index)
{
    QStringList args{QStringLiteral("-f"),        QStringLiteral("lavfi"),
                     QStringLiteral("-i"),        QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
                     QStringLiteral("-f"),        QStringLiteral("lavfi"),
                     QStringLiteral("-i"),        QStringLiteral("sine=frequency=440:duration=1:sample_rate=44100"),
                     QStringLiteral("-shortest"), QStringLiteral("-c:v"),
                     QStringLiteral("mpeg4"),     QStringLiteral("-c:a"),
                     QStringLiteral("aac"),       QStringLiteral("-b:a"),
                     QStringLiteral("64k")};
    // ffmpeg writes the index after the media data unless told otherwise, so only First needs an
    // option.
    if (index == IndexPlace::First)
        args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    writeWithFfmpeg(path, args, metadata);
}

}  // namespace quillet::test
