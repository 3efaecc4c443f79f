// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <QStringList>

namespace quillet::test {

/// Has ffmpeg write the media file `path` (its folder made first, an existing file replaced):
/// `args` name the inputs and codecs, `metadata` are ffmpeg's "-metadata" entries (each
/// "key=value") as the file's tags. It never waits for input and says only errors, which the
/// failure shows. A failure, or an empty file, fails the test (check with ASSERT_NO_FATAL_FAILURE).
void writeWithFfmpeg(const QString& path, const QStringList& args, const QStringList& metadata);

}  // namespace quillet::test
