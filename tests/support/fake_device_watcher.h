// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "device/device_watcher.h"
#include "support/fake_volume_source.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace quillet::test {

/// A device watcher over a FakeVolumeSource: the test raises changes itself (changed()), lists
/// unmounted iPods, and mount() and eject() plug and unplug the volume in the source, as the
/// system would. `refusal`, when set, is the error both give instead.
class FakeDeviceWatcher : public DeviceWatcher {
  public:
    explicit FakeDeviceWatcher(FakeVolumeSource& volumes) : m_volumes(volumes) {}

    /// A device that mounts at `root` with `label`, listed unmounted until then.
    void addUnmounted(const QString& device, const QString& label, const QString& root)
    {
        unmounted.push_back(UnmountedIPod{device, label});
        m_mountsAt.insert(device, {root, label});
    }
    /// Marks the volume at `root` as the device `device`'s.
    void knowMounted(const QString& root, const QString& device) { m_devices.insert(root, device); }

    /// The system says something changed.
    void changed()
    {
        if (m_onChange)
            m_onChange();
    }

    void setChangeHandler(ChangeHandler onChange) override { m_onChange = std::move(onChange); }
    std::vector<UnmountedIPod> unmountedIPods() override { return unmounted; }
    QString deviceAt(const QString& root) override { return m_devices.value(root); }

    MountResult mount(const QString& device) override
    {
        calls << QStringLiteral("mount ") + device;
        if (refusal)
            return {QString(), refusal};
        const auto [root, label] = m_mountsAt.value(device);
        m_volumes.add(root, label, true);
        m_devices.insert(root, device);
        std::erase_if(unmounted, [&](const UnmountedIPod& u) { return u.device == device; });
        return {root, Error{}};
    }

    Error eject(const QString& device) override
    {
        calls << QStringLiteral("eject ") + device;
        if (refusal)
            return refusal;
        const QString root = m_devices.key(device);
        m_volumes.remove(root);
        m_devices.remove(root);
        return {};
    }

    std::vector<UnmountedIPod> unmounted;
    Error refusal;
    QStringList calls;

  private:
    FakeVolumeSource& m_volumes;
    ChangeHandler m_onChange;
    QHash<QString, std::pair<QString, QString>> m_mountsAt;  // device -> root, label
    QHash<QString, QString> m_devices;                       // root -> device
};

}  // namespace quillet::test
