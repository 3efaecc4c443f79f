// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_error.h"
#include "copy/source_file.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace quillet {

/// Opens the iPod's files for one copy run. An iPod's music lies in a few dozen folders
/// (F00..F49) of thousands of files each: each folder's spelling on the disk is found once,
/// tolerating letter case, and every file of it is then opened by one call below the iPod's
/// root that follows no link, so that it lies inside the iPod by construction. A name that is
/// missing, a link, anything but a regular file, or a folder gone since goes the careful way
/// (the path as given, then the case-tolerant search, the real path checked), which also gives
/// the error. Owned by the copy run for one run; the descriptor it holds is its own.
class DeviceSources {
  public:
    /// `deviceRoot` is the iPod's root as the tracks' paths start; `realDeviceRoot` the same with
    /// every link resolved (empty: no check of real paths).
    DeviceSources(const QString& deviceRoot, const QString& realDeviceRoot);
    ~DeviceSources();
    DeviceSources(const DeviceSources&) = delete;
    DeviceSources& operator=(const DeviceSources&) = delete;

    /// Opens the file of the track whose library path is `trackPath` into `source`.
    CopyError open(SourceFile& source, const QString& trackPath);

  private:
    struct Folder {
        QByteArray onDisk;    // relative to the root, native, ending in "/" (empty for the root)
        bool asGiven = true;  // spelt on the disk as the library spells it
        QString path;         // the full path as on the disk, ending in "/", when not asGiven
    };
    Folder locate(const QString& relativeFolder) const;
    CopyError openCarefully(SourceFile& source, const QString& trackPath, const QString& literal) const;

    QString m_deviceRoot;
    QString m_realDeviceRoot;
    QString m_base;    // the root without its trailing slashes
    QString m_prefix;  // m_base and "/"; empty for the root "/" or none
    int m_rootFd = -1;
    QHash<QString, Folder> m_folders;  // a track's folder below the root as the library spells it
};

}  // namespace quillet
