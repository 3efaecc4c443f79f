// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "device/volume_source.h"

#include <QString>
#include <QStringList>

namespace quillet {

/// The Linux volume source: the mounts of this process (/proc/self/mountinfo) ordered by their
/// root paths, each marked removable when sysfs says its disk is removable or sits on the USB
/// bus, then the folders named with --device that are not mounts themselves. Labels are read (QStorageInfo) only for
/// volumes that are iPod candidates, so a hung network mount elsewhere never stalls the once-a-second rescan. Without a
/// readable mount table it falls back to QStorageInfo::mountedVolumes().
class SystemVolumeSource : public VolumeSource {
  public:
    /// `namedFolders`: the --device folders, in command-line order. `mountInfoPath` and
    /// `sysRoot` point elsewhere only in tests.
    explicit SystemVolumeSource(QStringList namedFolders = {},
                                QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                QString sysRoot = QStringLiteral("/sys"));

    /// A source of the named folders alone (quillet --no-scan): no mount is looked at, so an
    /// iPod plugged into the machine is never offered beside them.
    static SystemVolumeSource namedFoldersOnly(QStringList namedFolders);

    std::vector<Volume> volumes() override;

  private:
    QStringList m_namedFolders;
    QString m_mountInfoPath;
    QString m_sysRoot;
    bool m_readsMounts = true;
};

/// One line of a mountinfo table, the fields this source needs.
struct MountInfoEntry {
    QString mountPoint;  // octal escapes (\040 for a space) decoded
    QString deviceId;    // "major:minor" of the mounted device, "8:17"
    QString fsType;
};

/// Parses the text of /proc/<pid>/mountinfo; malformed lines are skipped.
std::vector<MountInfoEntry> parseMountInfo(const QByteArray& text);

/// Whether the block device "major:minor" is removable or attached by USB, as `sysRoot` (/sys)
/// tells: /sys/dev/block/<id> resolves into the device tree; a path through a USB controller
/// contains "/usb"; a partition takes its disk's "removable" flag. False for ids sysfs does not
/// know (tmpfs, fuse and other mounts without a block device).
bool isRemovableBlockDevice(const QString& deviceId, const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace quillet
