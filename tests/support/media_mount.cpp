// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/media_mount.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace quillet::test {

// Makes a uniquely named folder under /media, mounts a tmpfs on it and takes both away again at
// the end. Whether /media existed is noted before mkpath can create it, and m_mount stays empty
// when the folder cannot be made.
MediaMount::MediaMount(qint64 bytes)
    : m_hadMedia(QFileInfo::exists(QStringLiteral("/media"))),
      m_name(QStringLiteral("quillet-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12)),
      m_mountPoint(QStringLiteral("/media/") + m_name)
{
    if (!QDir().mkpath(m_mountPoint)) {
        m_reason = QStringLiteral("cannot create ") + m_mountPoint;
        return;
    }
    m_mount.emplace(ScopedMount::tmpfs(m_mountPoint, bytes));
}

MediaMount::~MediaMount()
{
    m_mount.reset();  // unmounted before its folder can go
    // rmdir removes only empty folders, so a /media that still holds someone else's folder stays.
    QDir().rmdir(m_mountPoint);
    if (!m_hadMedia)
        QDir().rmdir(QStringLiteral("/media"));
}

void MediaMount::unmount()
{
    if (m_mount)
        m_mount->unmount();
}

}  // namespace quillet::test
