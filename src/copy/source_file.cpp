// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/source_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

constexpr off_t kPlainReadAheadBytes = 128 * 1024;  // Linux's default read-ahead window

/// The real path of an open file, every link resolved: the kernel's own name for it, one call
/// where resolving the path by hand takes one per component. Empty without /proc.
QByteArray realPathOf(int fd)
{
    char buffer[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(self.constData(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return QByteArray(buffer, length);
}

}  // namespace

CopyError SourceFile::open(const QString& path, const QString& realRoot)
{
    close();
    m_path = path;
    const auto failed = [&](const Error& error) { return CopyError::at(CopySide::Source, error, path); };
    const QByteArray native = QFile::encodeName(path);
    const Error notRegular =
        Error::of(ErrorNumber::PathFileAccessError, QCoreApplication::translate("Error", "Not a regular file"));
    // Checked before opening, so that no device is ever opened (opening some has effects).
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return failed(errorFromErrnoAt(errno, path));
    if (!S_ISREG(info.st_mode))
        return failed(notRegular);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errorFromErrnoAt(errno, path));
    const auto fail = [&](const Error& error) {
        ::close(fd);
        return failed(error);
    };
    // And again on what was opened: the name may have been given to something else meanwhile.
    if (::fstat(fd, &info) != 0)
        return fail(errorFromErrno(errno));
    if (!S_ISREG(info.st_mode))
        return fail(notRegular);
    // A track's file or music folder that is a link to somewhere else on the computer must not
    // be copied as if it were on the iPod: the file opened must really lie inside it.
    if (!realRoot.isEmpty()) {
        QByteArray real = realPathOf(fd);
        if (real.isEmpty()) {
            char* resolved = ::realpath(native.constData(), nullptr);
            if (resolved)
                real = resolved;
            std::free(resolved);
        }
        QByteArray inside = QFile::encodeName(realRoot);
        if (!inside.endsWith('/'))
            inside += '/';
        if (!real.startsWith(inside))
            return fail(Error::of(ErrorNumber::FileNotFound));
    }
    // Opened with no status flag but O_NONBLOCK, which F_SETFL alone can change: clearing them
    // all needs no F_GETFL first.
    if (::fcntl(fd, F_SETFL, 0) != 0)
        return fail(errorFromErrno(errno));
    // A real iPod's disk reads ahead further; a file within the kernel's first read-ahead window
    // gains nothing from it.
    if (info.st_size > kPlainReadAheadBytes)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    m_size = info.st_size;
    m_modified = info.st_mtim;
    return {};
}

bool SourceFile::openBeneath(int rootFd, const char* relative, const QString& path)
{
    close();
    // Checked before opening, as open() does: no device is ever opened. A link is left to
    // open(), which follows it and checks where it leads.
    struct stat info {};
    if (::fstatat(rootFd, relative, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // No link on the way and nothing above the root: the file lies inside the iPod whatever
    // its folders are called, which spares asking the kernel for its real path.
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, rootFd, relative, &how, sizeof how));
    if (fd < 0)
        return false;
    // And again on what was opened, and the status flags cleared, as open() does.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return false;
    }
    if (info.st_size > kPlainReadAheadBytes)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    m_size = info.st_size;
    m_modified = info.st_mtim;
    m_path = path;
    return true;
}

void SourceFile::takeFrom(SourceFile& other)
{
    close();
    m_fd = std::exchange(other.m_fd, -1);
    m_size = other.m_size;
    m_modified = other.m_modified;
    m_path = other.m_path;
}

void SourceFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CopyError SourceFile::checkWhole(qint64 copied) const
{
    if (copied < m_size)
        return CopyError::at(CopySide::Source, Error::of(ErrorNumber::InputPastEndOfFile), m_path);
    char probe = 0;
    const ssize_t more = copied == m_size ? ::pread(m_fd, &probe, 1, m_size) : 1;
    if (more < 0)
        return CopyError::at(CopySide::Source, errorFromErrno(errno), m_path);
    if (more > 0)
        return CopyError::at(CopySide::Source,
                             Error::of(ErrorNumber::PathFileAccessError,
                                       QCoreApplication::translate("Error", "The file grew while it was copied")),
                             m_path);
    return {};
}

}  // namespace quillet
