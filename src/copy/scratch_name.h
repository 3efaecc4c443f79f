// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// The hidden names of scratch files: made, recognised, and removed once their process is gone.

#include <QString>
#include <QtGlobal>

namespace quillet {

/// The hidden name of attempt `attempt` of process `pid` for a scratch of `destination` in
/// `folder`, kept within the file system's 255-byte limit.
QString scratchFileName(const QString& folder, const QString& destination, qint64 pid, int attempt);

/// Whether `name` is a scratch file name of ours; `pid` gets its process.
bool parseScratchFileName(const QString& name, qint64& pid);

/// Removes from the open folder `folderFd` (O_PATH will do) the scratch files of processes that
/// no longer exist, and only those.
void removeStaleScratchFiles(int folderFd);

}  // namespace quillet
