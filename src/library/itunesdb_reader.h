#pragma once

#include <QString>

namespace quillet {

struct Library;
class ReaderHost;

/// Reads root + "/iPod_Control/iTunes/iTunesDB" (found case-tolerantly) into `library`:
/// replaces Artists on the first stored track, sets TrackCount and TotalSize, reports progress,
/// status and its single error box through `host`. Never writes to the device.
void LoadITunesDB(const QString& root, Library& library, ReaderHost& host);

}  // namespace quillet
