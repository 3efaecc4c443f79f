// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sys/types.h>

namespace quillet::test {

/// A FAT image mounted through fusefat, the way an iPod's disk is often seen; `ok()` is false
/// where mkfs.vfat, fusefat or FUSE are missing. `daemon()` is the process serving the mount:
/// stopping it makes the volume stall. Unmounted when it goes out of scope.
class FuseFatMount {
  public:
    FuseFatMount(const QString& image, const QString& mountPoint, int megabytes) : m_mountPoint(mountPoint)
    {
        if (QProcess::execute("mkfs.vfat", {"-C", image, QString::number(megabytes * 1024)}) != 0
            || QProcess::execute("fusefat", {"-o", "rw+", image, mountPoint}) != 0)
            return;
        m_mounted = true;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + entry + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly)) {
                const QByteArray args = cmdline.readAll();
                if (args.split('\0').value(0).endsWith("fusefat") && args.contains(QFile::encodeName(mountPoint)))
                    m_daemon = static_cast<pid_t>(entry.toInt());
            }
        }
    }
    ~FuseFatMount()
    {
        if (m_daemon > 0)
            ::kill(m_daemon, SIGCONT);
        if (m_mounted)
            QProcess::execute("fusermount", {"-u", "-z", m_mountPoint});
    }
    bool ok() const { return m_mounted && m_daemon > 0; }
    pid_t daemon() const { return m_daemon; }

  private:
    QString m_mountPoint;
    bool m_mounted = false;
    pid_t m_daemon = 0;
};

}  // namespace quillet::test
