// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// A small file (a playlist, a cover) written whole through a scratch file.

#include "copy/copy_error.h"

#include <QByteArray>
#include <QString>

namespace quillet {

class ScratchRegistry;

/// Writes `data` whole into a new file `destination` in the open folder `folderFd` (its path
/// `folder`) through a scratch file committed as ScratchFile::commit says: a playlist or cover is
/// never seen half-written, and never written through a link.
CopyError writeWholeFileIn(int folderFd, const QString& folder, const QString& destination, const QByteArray& data,
                           bool replace, ScratchRegistry* registry);

}  // namespace quillet
