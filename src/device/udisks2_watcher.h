// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "device/device_watcher.h"
#include "device/mount_info_watcher.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace quillet {

/// The device watcher over UDisks2: keeps UDisks2's block devices, file systems and drives
/// (GetManagedObjects, brought up to date at each InterfacesAdded, InterfacesRemoved and
/// PropertiesChanged), mounts and ejects through it, and watches the mount table besides, for
/// mounts UDisks2 did not make. A burst of signals (an unplug removes several objects) is one
/// change. The bus is handed in: the system bus in the program, a private one in the tests.
class UDisks2Watcher : public QObject, public DeviceWatcher {
    Q_OBJECT
  public:
    explicit UDisks2Watcher(const QDBusConnection& bus,
                            const QString& mountInfoPath = QStringLiteral("/proc/self/mountinfo"));

    /// Whether UDisks2 answered on the bus when the watcher was made.
    bool answered() const { return m_answered; }

    void setChangeHandler(ChangeHandler onChange) override;
    std::vector<UnmountedIPod> unmountedIPods() override;
    QString deviceAt(const QString& root) override;
    MountResult mount(const QString& device) override;
    Error eject(const QString& device) override;

    /// What the watcher knows of one block device with a file system.
    struct Block {
        QString path;    // its object path
        QString idType;  // "vfat", "hfsplus", ...
        QString label;
        QString deviceNode;  // "/dev/sdb2"
        QString drive;       // the drive's object path, "/" when none
        QStringList mountPoints;
    };
    /// What the watcher knows of one drive.
    struct Drive {
        bool removable = false;
        bool mediaRemovable = false;
        QString connectionBus;
        QString vendor;
        QString model;
        bool canPowerOff = false;
    };

    /// Whether a block device looks like an iPod's: a FAT or HFS+ file system on a removable
    /// or USB drive that says it is Apple's or an iPod. Its contents cannot be looked at before
    /// it is mounted, so this is judged from UDisks2's properties alone.
    static bool looksLikeIPod(const Block& block, const Drive* drive);

  private slots:
    void somethingChanged();

  private:
    bool refresh();
    const Block* block(const QString& path) const;

    QDBusConnection m_bus;
    bool m_answered = false;
    bool m_changePending = false;
    std::vector<Block> m_blocks;
    QHash<QString, Drive> m_drives;
    MountInfoWatcher m_mountTable;
    ChangeHandler m_onChange;
};

/// A D-Bus error as the program's error: its message, numbered as a refusal where the policy
/// refused and as an access error otherwise.
Error errorFromDBus(const QDBusError& error);

}  // namespace quillet
