// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_error.h"
#include "copy/copy_finish.h"
#include "copy/source_file.h"
#include "library/error.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quillet {

class ScratchRegistry;

/// Files larger than this are copied in chunks of this size; smaller ones in one go.
inline constexpr qint64 kChunkBytes = 50000000;

/// What NewCopy gives back: Ok false when a cancel request stopped it; an error ends it.
struct NewCopyResult {
    bool Ok = true;
    CopyError error;
};

/// Called after every full chunk with the bytes of this file written so far. The run moves its
/// progress bar, lets the window handle input and returns false when a stop was requested.
using ChunkDone = std::function<bool(qint64 done)>;

/// Copies the opened `source` to `Destination` in chunks of `BytesAtOnce` bytes through a
/// scratch file of this run beside it (see ScratchFile), made and named in the open folder
/// `folderFd` (the one the caller checked; -1 opens the folder by its path), which takes the
/// destination name only when complete. A stopped copy leaves the destination untouched and
/// removes its scratch file. With `replace` false a file found under the name is kept and the
/// copy gives error 58; with `replace` true it is replaced in that one step, and a name that
/// cannot be replaced (a folder) gives 70. A source that holds fewer or more bytes than its size
/// at open is an error.
/// `before` runs on the complete scratch file just before it takes its name (finishCopy).
NewCopyResult NewCopy(SourceFile& source, const QString& Destination, int folderFd, qint64 BytesAtOnce,
                      const ChunkDone& afterChunk, ScratchRegistry* registry = nullptr, bool allowUnnamed = true,
                      const BeforeCommit& before = {}, bool replace = true);

/// The same for a source given by its path (opened without any check against an iPod's root),
/// replacing an existing destination.
NewCopyResult NewCopy(const QString& Source, const QString& Destination, qint64 BytesAtOnce,
                      const ChunkDone& afterChunk);

}  // namespace quillet
