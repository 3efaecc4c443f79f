// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "device/mount_info_watcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quillet {

Error noDeviceServiceError(const QString& device)
{
    return Error::of(ErrorNumber::PathFileAccessError,
                     QCoreApplication::translate("DeviceWatcher", "No device service knows %1.").arg(device));
}

MountInfoWatcher::MountInfoWatcher(const QString& mountInfoPath)
{
    m_fd = ::open(QFile::encodeName(mountInfoPath).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // The kernel marks the descriptor with a priority event at every change of the table and
    // clears the mark when poll reports it: no read, no timer.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Exception);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (m_onChange)
            m_onChange();
    });
}

MountInfoWatcher::~MountInfoWatcher()
{
    m_notifier.reset();  // before its descriptor goes
    if (m_fd >= 0)
        ::close(m_fd);
}

void MountInfoWatcher::setChangeHandler(ChangeHandler onChange)
{
    m_onChange = std::move(onChange);
}

MountResult MountInfoWatcher::mount(const QString& device)
{
    return {QString(), noDeviceServiceError(device)};
}

Error MountInfoWatcher::eject(const QString& device)
{
    return noDeviceServiceError(device);
}

}  // namespace quillet
