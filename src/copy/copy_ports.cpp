#include "copy/copy_ports.h"

#include <QStorageInfo>

namespace quillet {

std::optional<VolumeSpace> StorageInfoVolumeSpace::volumeOf(const QString& folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return VolumeSpace{storage.rootPath(), storage.bytesAvailable()};
}

}  // namespace quillet
