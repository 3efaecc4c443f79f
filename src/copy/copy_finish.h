// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// The bytes of one file's copy, its last steps before it takes its name, and the copy made again.

#include "copy/copy_error.h"
#include "copy/source_file.h"

#include <QString>

#include <functional>

namespace quillet {

/// Called on a complete scratch file just before it takes its destination name (the copy run
/// writes the library's tags into it there); an error keeps the destination as it was.
using BeforeCommit = std::function<CopyError(int scratchFd)>;

/// Moves the whole of `source` from its current offset into `fd` at its current offset. An error
/// names the end that failed (the source's path, or `destination` for `fd`); a source that held
/// fewer or more bytes than its size at open is an error, never a success.
CopyError copyWhole(SourceFile& source, int fd, const QString& destination);

/// The last steps of every copy before its scratch file takes the destination name: `before`
/// (when set), then the source's modification time given to the copy, as a copy made by the
/// file manager keeps it; that comes last so that writing tags does not date the copy today.
CopyError finishCopy(SourceFile& source, int scratchFd, const BeforeCommit& before);

/// Writes the whole of `source` into `fd` again from its start, replacing what `fd` holds (a
/// tagging that failed half-way leaves the copy as the iPod's file after all).
CopyError copyAgain(SourceFile& source, int fd, const QString& destination);

}  // namespace quillet
