// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>

namespace quillet {

class DatabaseFile;
class DeviceClock;
class ReaderHost;
struct Library;

/// Walks one iTunesDB file and stores its tracks into `library`: replaces Artists on the first
/// stored track, sets TrackCount and TotalSize, fills Details (when `details`) and Playlists,
/// and reports progress and status through `host`. The tracks read before an error are kept.
Error walkITunesDB(DatabaseFile& file, const QString& root, Library& library, ReaderHost& host,
                   const DeviceClock& clock, bool details);

}  // namespace quillet
