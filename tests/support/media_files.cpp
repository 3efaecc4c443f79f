// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/media_files.h"

#include "support/ffmpeg_file.h"

#include <QFileInfo>

namespace quillet::test {

void writeTone(const QString& path, const QStringList& metadata)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=1:sample_rate=44100")};
    if (ext == u"mp3")
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("64k");
    else if (ext == u"m4a")
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("64k");
    else if (ext == u"aiff" || ext == u"aif" || ext == u"aac")
        args << QStringLiteral("-write_id3v2") << QStringLiteral("1");
    writeWithFfmpeg(path, args, metadata);
}

}  // namespace quillet::test
