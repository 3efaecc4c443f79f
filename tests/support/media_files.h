// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Real media files for tests that care about tags: short tones written by ffmpeg.

#include <QString>
#include <QStringList>

namespace quillet::test {

/// Writes a one-second tone to `path` in the format its extension names (mp3, m4a, aac, wav, aiff, and the audio-only
/// mp4, m4b, m4v, mov), with ffmpeg's "-metadata" entries (`metadata`, each "key=value") as the file's own tags. A
/// failure fails the test (check with ASSERT_NO_FATAL_FAILURE).
void writeTone(const QString& path, const QStringList& metadata = {});

}  // namespace quillet::test
