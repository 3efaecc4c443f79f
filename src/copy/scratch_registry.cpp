// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/scratch_registry.h"

#include <QFile>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillet {

void ScratchRegistry::addFile(const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    m_files.append(QFile::encodeName(path));
}

void ScratchRegistry::forgetFile(const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    m_files.removeOne(QFile::encodeName(path));
}

int ScratchRegistry::makeFolder(int parentFd, const char* name, const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    if (m_closed) {
        errno = ECANCELED;
        return -1;
    }
    const int made = ::mkdirat(parentFd, name, 0777);
    if (made == 0)
        m_folders.append(QFile::encodeName(path));
    return made;
}

int ScratchRegistry::createFile(int folderFd, const char* name, const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    if (m_closed) {
        errno = ECANCELED;
        return -1;
    }
    const int fd = ::openat(folderFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
        m_files.append(QFile::encodeName(path));
    return fd;
}

void ScratchRegistry::removeAll(bool final)
{
    // Called from another thread while the copy may be stuck on a stalled device: a lock that
    // cannot be had soon is given up rather than waited for.
    if (!m_mutex.tryLock(2000))
        return;
    m_closed = m_closed || final;
    for (const QByteArray& file : std::as_const(m_files))
        ::unlink(file.constData());
    m_files.clear();
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i)
        ::rmdir(m_folders.at(i).constData());  // only when empty: a folder of the user's stays
    m_folders.clear();
    m_mutex.unlock();
}

}  // namespace quillet
