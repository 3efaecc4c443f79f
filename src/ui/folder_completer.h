// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QCompleter>

namespace quillet {

/// The destination box's completion of folder paths. Once the box holds the whole path of a
/// folder it offers nothing: the list would only repeat the text, and while it is open it takes
/// the next click for itself. A path ending in "/" still lists the folders inside.
class FolderCompleter : public QCompleter {
  public:
    using QCompleter::QCompleter;

    QStringList splitPath(const QString& path) const override;
};

}  // namespace quillet
