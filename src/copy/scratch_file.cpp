// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/scratch_file.h"

#include "copy/scratch_name.h"
#include "copy/scratch_registry.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

/// The last component of a path: the name a file takes in its folder.
QByteArray leafName(const QString& path)
{
    return QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

/// Errors of the commit's last steps that mean "the name is held by a folder": the file cannot
/// be created there (70), whatever the call's own errno says.
bool heldByFolder(int folderFd, const QByteArray& name)
{
    struct stat info {};
    return ::fstatat(folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

/// A rename that must not replace, on a file system that can neither rename without replacing
/// nor make a second link (FAT through FUSE): the look and the rename are made under a lock on
/// the folder, which every run of ours takes there, so that two runs never replace each other's
/// files. (Another program that renames into the folder at that very moment is not held back.)
int lockedRenameNoReplace(int folderFd, const char* from, const char* to)
{
    const int locked = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (locked < 0)
        return -1;
    while (::flock(locked, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    int result = -1;
    int err = EEXIST;
    if (::fstatat(folderFd, to, &info, AT_SYMLINK_NOFOLLOW) == 0)
        err = EEXIST;
    else if (errno != ENOENT)
        err = errno;
    else if ((result = ::renameat(folderFd, from, folderFd, to)) != 0)
        err = errno;
    ::close(locked);  // and the lock with it
    errno = err;
    return result;
}

}  // namespace

void ScratchFile::closeOwnFolder()
{
    if (m_ownFolderFd >= 0)
        ::close(m_ownFolderFd);
    m_ownFolderFd = -1;
}

CopyError ScratchFile::create(const QString& folder, const QString& destination, bool allowUnnamed)
{
    discard();
    closeOwnFolder();
    m_ownFolderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_ownFolderFd < 0) {
        const int err = errno;
        return CopyError::at(
            CopySide::Destination,
            err == ENOENT || err == ENOTDIR ? Error::of(ErrorNumber::PathNotFound) : errorFromErrno(err), folder);
    }
    return createIn(m_ownFolderFd, folder, destination, allowUnnamed);
}

CopyError ScratchFile::createIn(int folderFd, const QString& folder, const QString& destination, bool allowUnnamed)
{
    // Not on every file system (FAT, exFAT, FUSE, ...); trouble with the folder itself is
    // reported by the named way with its proper error.
    if (allowUnnamed && createUnnamed(folder, folderFd))
        return {};
    return createNamed(folderFd, folder, destination);
}

bool ScratchFile::createUnnamed(const QString& folder, int folderFd)
{
    discard();
    m_folder = folder;
    m_folderFd = folderFd;
    // Readable too: tags are written into the finished scratch file, which means reading it.
    const int fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // It gets its name from its descriptor or else through /proc; where the first is known to
    // work /proc is not needed, and without either the hidden name is the way.
    if (!m_registry || m_registry->emptyPathLink() != ScratchRegistry::EmptyPathLink::Works) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::access(self.constData(), F_OK) != 0) {
            ::close(fd);
            return false;
        }
    }
    m_fd = fd;
    return true;
}

int ScratchFile::linkUnnamed(const char* name)
{
    using Way = ScratchRegistry::EmptyPathLink;
    const Way known = m_registry ? m_registry->emptyPathLink() : Way::Unknown;
    if (known != Way::Refused) {
        if (::linkat(m_fd, "", m_folderFd, name, AT_EMPTY_PATH) == 0) {
            if (m_registry && known == Way::Unknown)
                m_registry->setEmptyPathLink(Way::Works);
            return 0;
        }
        // Refused (without the privilege older kernels ask for) comes back as ENOENT, like a
        // missing folder: /proc tells the two apart.
        if (errno != ENOENT && errno != EPERM)
            return -1;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    const int linked = ::linkat(AT_FDCWD, self.constData(), m_folderFd, name, AT_SYMLINK_FOLLOW);
    if (linked == 0 && m_registry && known == Way::Unknown)
        m_registry->setEmptyPathLink(Way::Refused);
    return linked;
}

CopyError ScratchFile::createNamed(int folderFd, const QString& folder, const QString& destination)
{
    discard();
    m_folder = folder;
    m_folderFd = folderFd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = scratchFileName(folder, destination, ::getpid(), attempt);
        const QByteArray leaf = leafName(name);
        const int fd =
            m_registry ? m_registry->createFile(folderFd, leaf.constData(), name)
                       : ::openat(folderFd, leaf.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_named = name;
            m_namedLeaf = leaf;
            return {};
        }
        const int err = errno;
        if (err == EEXIST)
            continue;
        if (err == ENOENT || err == ENOTDIR)
            return CopyError::at(CopySide::Destination, Error::of(ErrorNumber::PathNotFound), folder);
        return CopyError::at(CopySide::Destination, errorFromErrno(err), destination);
    }
    return CopyError::at(CopySide::Destination, Error::of(ErrorNumber::PermissionDenied), destination);
}

int ScratchFile::renameNoReplace(const QByteArray& name)
{
    if (::renameat2(m_folderFd, m_namedLeaf.constData(), m_folderFd, name.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;  // EEXIST among them: the name is taken
    // A file system that does not know the flag: a second link cannot replace either, and the
    // hidden name then goes.
    if (::linkat(m_folderFd, m_namedLeaf.constData(), m_folderFd, name.constData(), 0) == 0) {
        ::unlinkat(m_folderFd, m_namedLeaf.constData(), 0);
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    return lockedRenameNoReplace(m_folderFd, m_namedLeaf.constData(), name.constData());
}

CopyError ScratchFile::commit(const QString& destination, bool replace)
{
    const auto failed = [&](const Error& error) {
        discard();
        return CopyError::at(CopySide::Destination, error, destination);
    };
    if (m_fd < 0 || m_folderFd < 0)
        return failed(Error::of(ErrorNumber::PermissionDenied));
    const QByteArray target = leafName(destination);
    const auto takenFailure = [&](int err) {
        if (heldByFolder(m_folderFd, target))
            return failed(errorFromErrno(EISDIR));  // 70, and the reason: a folder has the name
        if (err == EEXIST)
            return failed(Error::of(ErrorNumber::FileAlreadyExists));
        return failed(errorFromErrnoAt(err, destination));
    };
    if (!isNamed()) {
        if (linkUnnamed(target.constData()) == 0) {
            const Error closed = closeChecked(m_fd);
            m_fd = -1;
            if (closed)
                ::unlinkat(m_folderFd, target.constData(), 0);
            return closed ? CopyError::at(CopySide::Destination, closed, destination) : CopyError{};
        }
        if (errno != EEXIST || !replace)
            return takenFailure(errno);
        // An existing destination is replaced in one step: a hidden name first, then a rename.
        for (int attempt = 0; attempt < 100 && m_named.isEmpty(); ++attempt) {
            const QString name = scratchFileName(m_folder, destination, ::getpid(), attempt);
            const QByteArray leaf = leafName(name);
            if (m_registry)
                m_registry->addFile(name);
            if (linkUnnamed(leaf.constData()) == 0) {
                m_named = name;
                m_namedLeaf = leaf;
                break;
            }
            const int err = errno;
            if (m_registry)
                m_registry->forgetFile(name);
            if (err != EEXIST)
                return failed(errorFromErrnoAt(err, name));
        }
        if (m_named.isEmpty())
            return failed(Error::of(ErrorNumber::PermissionDenied));
    }
    const Error closed = closeChecked(m_fd);
    m_fd = -1;
    if (closed)
        return failed(closed);
    const int renamed = replace ? ::renameat(m_folderFd, m_namedLeaf.constData(), m_folderFd, target.constData())
                                : renameNoReplace(target);
    if (renamed != 0) {
        const int err = errno;
        return takenFailure(err == ENOTEMPTY || err == EISDIR ? EISDIR : err);
    }
    if (m_registry)
        m_registry->forgetFile(m_named);
    m_named.clear();
    m_namedLeaf.clear();
    return {};
}

int ScratchFile::release()
{
    if (isNamed())
        return -1;
    m_folderFd = -1;
    return std::exchange(m_fd, -1);
}

void ScratchFile::adoptUnnamed(int fd, const QString& folder, int folderFd)
{
    discard();
    m_fd = fd;
    m_folder = folder;
    m_folderFd = folderFd;
}

void ScratchFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_named.isEmpty()) {
        ::unlinkat(m_folderFd, m_namedLeaf.constData(), 0);
        if (m_registry)
            m_registry->forgetFile(m_named);
    }
    m_named.clear();
    m_namedLeaf.clear();
    m_folderFd = m_ownFolderFd;
}

Error closeChecked(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        return errorFromErrno(errno);
    return {};
}

}  // namespace quillet
