// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace quillet::test {

/// A real mount for fault tests: a small tmpfs (a full disk) or a read-only bind mount (an
/// unwritable destination; root ignores file modes). Unmounted when it goes out of scope.
/// `ok()` is false where mounting is not permitted; the test then skips with `reason()`.
class ScopedMount {
  public:
    /// A tmpfs of `bytes` bytes at `target` (an existing, empty folder).
    static ScopedMount tmpfs(const QString& target, qint64 bytes)
    {
        ScopedMount m(target);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", m.m_target.constData(), "tmpfs", 0, options.constData()) != 0)
            m.fail("mount -t tmpfs");
        return m;
    }

    /// `source` seen read-only at `target` (an existing folder).
    static ScopedMount readOnlyBind(const QString& source, const QString& target)
    {
        ScopedMount m(target);
        const QByteArray from = QFile::encodeName(source);
        if (::mount(from.constData(), m.m_target.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m.fail("mount --bind");
            return m;
        }
        if (::mount(nullptr, m.m_target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m.fail("mount -o remount,bind,ro");
            ::umount2(m.m_target.constData(), MNT_DETACH);
        }
        return m;
    }

    ScopedMount(ScopedMount&& other) noexcept
        : m_target(std::move(other.m_target)), m_reason(std::move(other.m_reason)), m_mounted(other.m_mounted)
    {
        other.m_mounted = false;
    }
    ScopedMount& operator=(ScopedMount&&) = delete;
    ~ScopedMount() { unmount(); }

    bool ok() const { return m_mounted; }
    QString reason() const { return m_reason; }

    void unmount()
    {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
        m_mounted = false;
    }

  private:
    explicit ScopedMount(const QString& target) : m_target(QFile::encodeName(target)), m_mounted(true) {}

    void fail(const char* what)
    {
        m_reason = QStringLiteral("%1 is not permitted here (%2); this test needs a real mount")
                       .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        m_mounted = false;
    }

    QByteArray m_target;
    QString m_reason;
    bool m_mounted = false;
};

}  // namespace quillet::test
