// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "ui/folder_opener.h"

#include <QString>
#include <QStringList>

namespace quillet::test {

/// A FolderOpener that only notes the folders it was asked to open.
class RecordingFolderOpener : public FolderOpener {
  public:
    void openFolder(const QString& folder) override { opened << folder; }

    QStringList opened;
};

} // namespace quillet::test
