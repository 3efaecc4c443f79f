// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/folder_completer.h"

#include <QFileInfo>

namespace quillet {

QStringList FolderCompleter::splitPath(const QString& path) const
{
    QStringList parts = QCompleter::splitPath(path);
    const QFileInfo folder(path);
    if (!path.endsWith(QLatin1Char('/')) && folder.isAbsolute() && folder.isDir())
        parts.append(QStringLiteral("/"));  // a name no folder's name begins with: no completion
    return parts;
}

}  // namespace quillet
