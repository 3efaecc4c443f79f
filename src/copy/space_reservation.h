// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QtGlobal>

namespace quillet {

/// Reserves room for the `bytes` a new file `fd` is about to receive, where the file system can
/// do that without writing anything (ext4, XFS, btrfs): its blocks are then found in one go
/// rather than write by write, which copies several megabytes onto a disk far faster. The file's
/// size stays as it is; only what is written counts. Elsewhere nothing is done: tmpfs would fill
/// the pages with zeros first (slower than no reservation), and FAT, exFAT and FUSE volumes may
/// refuse or emulate it. A reservation that fails (no room) changes nothing: the writes that
/// follow meet the same error and report it.
void reserveSpace(int fd, qint64 bytes);

}  // namespace quillet
