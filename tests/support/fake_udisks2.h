// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QThread;

namespace quillet::test {

class FakeUDisks2Service;

/// A small stand-in for UDisks2 on a private bus, in a thread of its own so that the watcher's
/// blocking calls from the test's thread are answered: an ObjectManager at
/// /org/freedesktop/UDisks2 (GetManagedObjects, InterfacesAdded, InterfacesRemoved), block
/// devices with a file system and their drives, Mount, Unmount and PowerOff. Mount really binds
/// the device's folder at `mountBase`/LABEL and Unmount really unmounts it, so the mount table
/// tells the same story; PowerOff takes the drive away as an unplug does. `refuse` makes the
/// three methods fail as a busy device does.
class FakeUDisks2 {
  public:
    /// One device: a partition `name` ("sdb1") on a drive, holding the files of `folder`.
    struct Device {
        QString name;
        QString label;
        QString folder;
        QString fsType = QStringLiteral("vfat");
        QString vendor = QStringLiteral("Apple");
        QString model = QStringLiteral("iPod");
        QString connectionBus = QStringLiteral("usb");
        bool removable = true;
        bool canPowerOff = true;
    };

    FakeUDisks2(const QString& busAddress, const QString& mountBase);
    ~FakeUDisks2();
    FakeUDisks2(const FakeUDisks2&) = delete;
    FakeUDisks2& operator=(const FakeUDisks2&) = delete;

    /// Whether the service holds its name on the bus.
    bool ok() const;

    /// Plugs `device` in, mounted at once (as a desktop's automounter does) or not.
    void plug(const Device& device, bool mounted);
    /// Takes the device away: unmounted (lazily, as a yanked cable leaves it) and removed.
    void unplug(const QString& name);
    /// Mount, Unmount and PowerOff fail from now on (or work again).
    void setRefuse(bool refuse);

    /// Where the device is mounted, empty when it is not.
    QString mountPoint(const QString& name) const;
    /// The object path of the device's block device.
    static QString blockPath(const QString& name);
    /// The methods called so far, "Mount sdb1", "Unmount sdb1", "PowerOff sdb1".
    QStringList calls() const;
    /// The message a refusal carries.
    static QString refusalMessage();

  private:
    std::unique_ptr<QThread> m_thread;
    FakeUDisks2Service* m_service = nullptr;  // lives in m_thread
};

}  // namespace quillet::test
