// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Real video files for tests that tell films from songs: a second of a test picture with a tone,
// written by ffmpeg.

#include <QString>
#include <QStringList>

namespace quillet::test {

/// Where a video file's index (the moov box) lies: before its media data, as a file made for
/// streaming has it, or after, as a recorder writes it.
enum class IndexPlace { First, Last };

/// Writes one second of a small test picture and a tone to `path` (.mp4, .m4v or .mov), with
/// ffmpeg's "-metadata" entries (`metadata`, each "key=value") as the file's tags. A failure
/// fails the test (check with ASSERT_NO_FATAL_FAILURE).
void writeVideo(const QString& path, const QStringList& metadata = {}, IndexPlace index = IndexPlace::Last);

}  // namespace quillet::test
