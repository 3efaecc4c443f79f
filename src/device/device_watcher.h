// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/error.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QDBusConnection;

namespace quillet {

/// A device that holds an iPod file system but is not mounted: the chooser offers it as
/// "LABEL (not mounted)" and mounts it when it is chosen.
struct UnmountedIPod {
    QString device;  // the watcher's name for it, handed back to mount()
    QString label;   // the file system's label, else the device node's name
};

/// What mount() gives: the folder the device is now mounted at, or why it could not be.
struct MountResult {
    QString root;
    Error error;
};

/// Tells the iPod chooser when volumes may have come or gone, and does with a device what only
/// the system may do: mount it, unmount it and power its drive off. Two implementations:
/// UDisks2Watcher over the system bus, MountInfoWatcher over the kernel's mount table where
/// there is no UDisks2. Changes are raised from the event loop, never from inside a call.
class DeviceWatcher {
  public:
    using ChangeHandler = std::function<void()>;

    virtual ~DeviceWatcher() = default;

    /// Installs the handler raised after the mounted volumes or the devices may have changed.
    virtual void setChangeHandler(ChangeHandler onChange) = 0;
    /// The iPods the system sees that are not mounted, in a stable order.
    virtual std::vector<UnmountedIPod> unmountedIPods() = 0;
    /// The device mounted at `root`, empty when the watcher knows none there (a --device
    /// folder, a mount the system's device service did not make); such a volume has no Eject.
    virtual QString deviceAt(const QString& root) = 0;
    /// Mounts `device`, asking the user for a password where the system's policy wants one.
    virtual MountResult mount(const QString& device) = 0;
    /// Unmounts `device` and powers its drive off where the drive allows it. A refusal (files
    /// open, the policy) comes back as the error the system gave.
    virtual Error eject(const QString& device) = 0;
};

/// The watcher for this system: UDisks2 when it answers on `bus`, else the mount table
/// `mountInfoPath` woken by the kernel.
std::unique_ptr<DeviceWatcher> makeDeviceWatcher(const QDBusConnection& bus,
                                                 const QString& mountInfoPath = QStringLiteral("/proc/self/mountinfo"));

}  // namespace quillet
