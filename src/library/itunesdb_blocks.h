// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/itunesdb_stream.h"
#include "library/library_files.h"

#include <QString>
#include <QtGlobal>

namespace quillet {

struct Library;
class ReaderHost;

namespace detail {

/// How many bytes LoadITunesDB asks the file system for at a time.
inline constexpr qsizetype kITunesDBBlockSize = qsizetype{1} << 17;

/// How a load reads its database: which file, in blocks of what size, inflating how far at most.
struct ITunesDBReadOptions {
    QString relative = kITunesDBRelative;  // the database under the iPod's root
    qsizetype blockSize = kITunesDBBlockSize;
    qint64 inflatedLimit = kInflatedLimit;
    bool details = true;  // false: Library::Details stays empty and the Play Counts unread
};

/// LoadITunesDB with `options`. The result never depends on the block size; tests and the fuzzer
/// use tiny blocks so that every chunk meets a block boundary, and a low inflation limit to see
/// the limit stop a load without inflating gigabytes.
void loadITunesDBWith(const QString& root, Library& library, ReaderHost& host, const ITunesDBReadOptions& options);

/// LoadITunesDB reading its file `blockSize` bytes at a time.
void loadITunesDBInBlocks(const QString& root, Library& library, ReaderHost& host, qsizetype blockSize);

}  // namespace detail
}  // namespace quillet
