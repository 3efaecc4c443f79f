// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>

#include <atomic>

namespace quillet {

class RegularFile;
struct FileSong;

/// Reads the song in `file` (an open regular file of the iPod) whose place under the iPod's root
/// is `relativePath`: its names and details from its own tags through TagLib, which only ever
/// reads (the file is open read-only and the stream refuses writes), the fallbacks where the tags
/// say nothing (kUnknown artist and album, the file's name for the title), its kind from its
/// extension and, for .mp4, .m4v and .mov, from its tracks, and its size and time from `file`.
/// A file whose tags TagLib cannot make out is still a song, named by the fallbacks. An error
/// only when reading the file failed, or was given up because `stop` was set (ECANCELED
/// as errorFromErrno gives it).
Error readFileSong(const RegularFile& file, const QString& relativePath, FileSong& song,
                   const std::atomic<bool>* stop = nullptr);

/// Stars, 0 to 5, of an ID3v2 popularimeter rating (0 to 255; 0 is "not rated", which gives none:
/// -1). The common mapping of players that write it: 1-31 one star, 32-95 two, 96-159 three,
/// 160-223 four, 224-255 five.
int starsFromPopularimeter(int rating);

}  // namespace quillet
