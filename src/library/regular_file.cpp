// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/regular_file.h"

#include "library/translated.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quillet {

RegularFile::~RegularFile()
{
    close();
}

Error RegularFile::open(const QString& path)
{
    return openWith(AT_FDCWD, QFile::encodeName(path).constData(), 0);
}

Error RegularFile::openInFolder(int folder, const QByteArray& name)
{
    return openWith(folder, name.constData(), O_NOFOLLOW);
}

Error RegularFile::openWith(int folder, const char* name, int extraFlags)
{
    close();
    // O_NOCTTY: a terminal in a file's place must not become the program's.
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
    if (fd < 0) {
        // O_NOFOLLOW meets a link with ELOOP: a link is not a file, whatever it leads to.
        if (errno == ELOOP && (extraFlags & O_NOFOLLOW))
            return Error::of(ErrorNumber::PathFileAccessError, translated("Error", kNotARegularFile));
        return errorFromErrno(errno);
    }
    struct stat info {};
    Error refused;
    if (::fstat(fd, &info) != 0)
        refused = errorFromErrno(errno);
    else if (S_ISDIR(info.st_mode))
        refused = errorFromErrno(EISDIR);
    else if (!S_ISREG(info.st_mode))
        refused = Error::of(ErrorNumber::PathFileAccessError, translated("Error", kNotARegularFile));
    // Opened with no status flag but O_NONBLOCK, which F_SETFL alone can change: clearing them
    // all needs no F_GETFL first. Reads of a regular file then wait for the disk as usual.
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        refused = errorFromErrno(errno);
    if (refused) {
        ::close(fd);
        return refused;
    }
    m_fd = fd;
    m_info = info;
    return {};
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_info = {};
}

int RegularFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    m_info = {};
    return fd;
}

Error RegularFile::readAt(qint64 offset, qint64 count, QByteArray& into) const
{
    into.clear();
    if (m_fd < 0 || offset < 0 || count < 0)
        return Error::of(ErrorNumber::BadFileName);
    into.resize(static_cast<qsizetype>(count));
    qint64 have = 0;
    while (have < count) {
        const ssize_t got =
            ::pread(m_fd, into.data() + have, static_cast<size_t>(count - have), static_cast<off_t>(offset + have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int err = errno;
            into.clear();
            return errorFromErrno(err);
        }
        if (got == 0)
            break;
        have += got;
    }
    into.truncate(static_cast<qsizetype>(have));
    return {};
}

QByteArray readSmallRegularFile(const QString& path, qint64 limit)
{
    RegularFile file;
    if (file.open(path) || file.size() > limit)
        return {};
    // Asked for its own size, not the limit: a read of `limit` bytes would reserve all of them.
    QByteArray bytes;
    if (file.readAt(0, file.size(), bytes))
        return {};
    return bytes;
}

}  // namespace quillet
