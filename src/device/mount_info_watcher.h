// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "device/device_watcher.h"

#include <QString>
#include <memory>

class QSocketNotifier;

namespace quillet {

/// Watches the kernel's mount table: /proc/self/mountinfo reports every mount and unmount as a
/// priority event on its open descriptor (poll's POLLPRI), which a QSocketNotifier of type
/// Exception turns into a change. It knows no devices, so it neither mounts nor ejects. Owns its
/// descriptor; lives in the thread that made it.
class MountInfoWatcher : public DeviceWatcher {
  public:
    explicit MountInfoWatcher(const QString& mountInfoPath = QStringLiteral("/proc/self/mountinfo"));
    ~MountInfoWatcher() override;
    MountInfoWatcher(const MountInfoWatcher&) = delete;
    MountInfoWatcher& operator=(const MountInfoWatcher&) = delete;

    /// Whether the table could be opened; a watcher that could not raises nothing.
    bool watching() const { return m_fd >= 0; }

    void setChangeHandler(ChangeHandler onChange) override;
    std::vector<UnmountedIPod> unmountedIPods() override { return {}; }
    QString deviceAt(const QString&) override { return {}; }
    MountResult mount(const QString& device) override;
    Error eject(const QString& device) override;

  private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    ChangeHandler m_onChange;
};

/// The error of a mount or eject asked of a device no device service knows.
Error noDeviceServiceError(const QString& device);

}  // namespace quillet
