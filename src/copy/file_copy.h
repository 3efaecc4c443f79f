// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_error.h"
#include "copy/copy_finish.h"
#include "copy/source_file.h"
#include "library/error.h"

#include <QString>

namespace quillet {

class ScratchRegistry;

/// Copies the opened `source` to `destination` as the copy run does for files up to the chunk
/// threshold: the data goes into a scratch file of this run in the destination's folder (an
/// unnamed one where the file system has them, else a hidden name; see ScratchFile), which takes
/// the destination name only when complete, replacing an existing file at that moment. An
/// interrupted copy never leaves a truncated file under the destination name; on an error the
/// scratch file is removed. A source that holds fewer or more bytes than its size at open is an
/// error, never a success. `allowUnnamed` false takes the hidden-name way that FAT and exFAT
/// volumes need.
/// `before` runs on the complete scratch file just before it takes its name (finishCopy).
/// `folderFd`, an open descriptor of the destination's folder (the one the run checked), is
/// where the file is made and named, whatever its path leads to by then; without one the folder
/// is opened by its path. With `replace` false an existing destination is kept and the copy
/// gives error 58.
CopyError copyFileViaTemporary(SourceFile& source, const QString& destination, ScratchRegistry* registry,
                               bool allowUnnamed = true, const BeforeCommit& before = {}, int folderFd = -1,
                               bool replace = true);

/// The same for a source given by its path (opened without any check against an iPod's root).
CopyError copyFileViaTemporary(const QString& source, const QString& destination, bool allowUnnamed = true);

}  // namespace quillet
