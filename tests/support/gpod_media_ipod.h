// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

// libgpod-written iPods whose songs are real media files, their tags written from the values
// the database holds: what an iPod looks like after a sync, to be damaged by the tests.

#include "support/gpod_fixture.h"

#include <QString>
#include <vector>

namespace quillet::test {

/// One song of such an iPod: its names, and the file type its file is made as ("mp3", "m4a",
/// or "m4v" for a video with sound).
struct MediaSong {
    QString title;
    QString artist;
    QString album;
    QString type;
};

/// The songs of the iPods the tests damage: MP3, M4A and an M4V video, two artists spelled in
/// two letter cases, an album of two artists.
std::vector<MediaSong> mediaSongs();

/// Writes each of `songs` as a real media file under root/iPod_Control/Music/F0N/ (tags from its
/// names), then the database of `format` with libgpod naming them, each with its file's size.
/// Returns an empty string on success, otherwise what went wrong.
QString writeGpodMediaIPod(const QString& root, GpodFormat format, const std::vector<MediaSong>& songs);

/// Writes one real media file of `song` at `path` with its names as tags (the test fails when
/// ffmpeg does).
void writeMediaFile(const QString& path, const MediaSong& song);

}  // namespace quillet::test
