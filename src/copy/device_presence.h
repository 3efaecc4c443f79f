// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillet {

/// Whether the iPod a copy run reads from is still there, and whether one plugged in again is the
/// same iPod. Its root must read, and it is known by what it holds: the size and modification
/// time of its databases, the files that say which songs lie where. Not by the device and inode
/// of its root: a volume mounted again gets a new device number (a FUSE mount always, a disk
/// whenever it comes back under another name), and every FAT root has the same inode, so those
/// would refuse the same iPod and could take another one for it. Nor by a serial number in
/// iPod_Control/Device, which many iPods and every backup folder lack. Databases unchanged means
/// that the library the run copies from still describes the volume; a database written meanwhile
/// (a sync on another computer) is another iPod as far as the run is concerned. Owned by the
/// copy run for one run.
class DevicePresence {
  public:
    /// Takes the identity of the iPod at `root` as it is now.
    explicit DevicePresence(const QString& root);

    /// Whether the root reads and holds the iPod it held when this was made. When the root did
    /// not read then, any root that reads and holds an iPod_Control folder will do.
    bool present() const;

  private:
    /// What the root holds, or nothing when it does not read.
    static std::optional<QByteArray> signatureOf(const QString& root);

    QString m_root;
    std::optional<QByteArray> m_signature;
};

}  // namespace quillet
