// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_ports.h"

#include <QStorageInfo>
#include <QThread>

namespace quillet {

void CopyWindowPort::waitForAWhile(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

std::optional<VolumeSpace> StorageInfoVolumeSpace::volumeOf(const QString& folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return VolumeSpace{storage.rootPath(), storage.bytesAvailable()};
}

}  // namespace quillet
