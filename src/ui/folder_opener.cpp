// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/folder_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace quillet {

void DesktopFolderOpener::openFolder(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace quillet
