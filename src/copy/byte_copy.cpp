#include "copy/byte_copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <limits>
#include <utility>
#include <linux/openat2.h>
#include <sys/sendfile.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr qint64 kStepBytes = qint64(1) << 30;      // one kernel call moves at most this much
constexpr qsizetype kBufferBytes = qsizetype(1) << 22;  // the read/write fallback's buffer
constexpr off_t kPlainReadAheadBytes = 128 * 1024;        // Linux's default read-ahead window

bool wayUnsupported(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF
           || err == ETXTBSY;
}

/// Errors that only the writing end of a kernel copy can give.
bool destinationOnly(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG || err == EROFS;
}

}  // namespace

qint64 ByteMover::step(qint64 want)
{
    const auto length = static_cast<size_t>(std::min(want, kStepBytes));
    for (;;) {
        switch (m_way) {
        case Way::CopyFileRange: {
            const ssize_t moved = ::copy_file_range(m_in, nullptr, m_out, nullptr, length, 0);
            if (moved < 0 && wayUnsupported(errno)) {
                m_way = Way::SendFile;
                continue;
            }
            if (moved < 0 && errno != EINTR && !destinationOnly(errno)) {
                // The kernel does not say which end failed: reading and writing by hand tells.
                m_way = Way::ReadWrite;
                continue;
            }
            m_failedSide = CopySide::Destination;
            return moved;
        }
        case Way::SendFile: {
            const ssize_t moved = ::sendfile(m_out, m_in, nullptr, length);
            if (moved < 0 && (wayUnsupported(errno) || (errno != EINTR && !destinationOnly(errno)))) {
                m_way = Way::ReadWrite;
                continue;
            }
            m_failedSide = CopySide::Destination;
            return moved;
        }
        case Way::ReadWrite: {
            if (m_buffer.isEmpty())
                m_buffer.resize(kBufferBytes);
            const auto chunk = std::min(length, static_cast<size_t>(m_buffer.size()));
            const ssize_t got = ::read(m_in, m_buffer.data(), chunk);
            if (got <= 0) {
                m_failedSide = CopySide::Source;
                return got;
            }
            m_failedSide = CopySide::Destination;
            ssize_t written = 0;
            while (written < got) {
                const ssize_t put = ::write(m_out, m_buffer.constData() + written,
                                            static_cast<size_t>(got - written));
                if (put < 0) {
                    if (errno == EINTR)
                        continue;
                    return -1;
                }
                written += put;
            }
            return got;
        }
        }
    }
}

Error ByteMover::copy(qint64 count, qint64& copied)
{
    copied = 0;
    const qint64 goal = count < 0 ? std::numeric_limits<qint64>::max() : count;
    while (copied < goal) {
        const qint64 moved = step(goal - copied);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (moved == 0)
            break;  // the source ended
        copied += moved;
    }
    return {};
}

namespace {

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
    const Error notRegular = Error::of(ErrorNumber::PathFileAccessError,
                                       QCoreApplication::translate("Error", "Not a regular file"));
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

CopyError finishCopy(SourceFile& source, int scratchFd, const BeforeCommit& before)
{
    if (before)
        if (CopyError error = before(scratchFd))
            return error;
    // A file system that keeps no such times (or refuses them) still gets the copy: the date is
    // worth less than the music.
    const timespec times[2] = {{0, UTIME_OMIT}, source.modificationTime()};
    ::futimens(scratchFd, times);
    return {};
}

CopyError copyAgain(SourceFile& source, int fd, const QString& destination)
{
    if (::lseek(source.fd(), 0, SEEK_SET) != 0)
        return CopyError::at(CopySide::Source, errorFromErrno(errno), source.path());
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return CopyError::at(CopySide::Destination, errorFromErrno(errno), destination);
    ByteMover mover(source.fd(), fd);
    qint64 copied = 0;
    if (const Error error = mover.copy(source.size(), copied)) {
        const bool sourceFailed = mover.failedSide() == CopySide::Source;
        return CopyError::at(mover.failedSide(), error, sourceFailed ? source.path() : destination);
    }
    if (CopyError error = source.checkWhole(copied))
        return error;
    // The copy stands in for the iPod's file after all: nothing of the failed tagging may be left
    // past its end.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return CopyError::at(CopySide::Destination, errorFromErrno(errno), destination);
    if (info.st_size != source.size())
        return CopyError::at(
            CopySide::Destination,
            Error::of(ErrorNumber::PathFileAccessError,
                      QCoreApplication::translate("Error", "The copy is not the size of the iPod's file")),
            destination);
    return {};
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
        return CopyError::at(
            CopySide::Source,
            Error::of(ErrorNumber::PathFileAccessError,
                      QCoreApplication::translate("Error", "The file grew while it was copied")),
            m_path);
    return {};
}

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

namespace {

const QString kScratchPrefix = QStringLiteral(".quillet-");
const QString kScratchSuffix = QStringLiteral(".part");
constexpr qsizetype kNameMaxBytes = 255;

}  // namespace

QString scratchFileName(const QString& folder, const QString& destination, qint64 pid, int attempt)
{
    const QString head = kScratchPrefix + QStringLiteral("%1-%2-").arg(pid).arg(attempt);
    QString name = QFileInfo(destination).fileName();
    const qsizetype room = kNameMaxBytes - head.toUtf8().size() - kScratchSuffix.size();
    while (!name.isEmpty() && name.toUtf8().size() > room) {
        qsizetype cut = name.size() - 1;
        if (cut > 0 && name.at(cut).isLowSurrogate())
            --cut;
        name.truncate(cut);
    }
    return folder + QLatin1Char('/') + head + name + kScratchSuffix;
}

bool parseScratchFileName(const QString& name, qint64& pid)
{
    if (!name.startsWith(kScratchPrefix) || !name.endsWith(kScratchSuffix))
        return false;
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kScratchPrefix.size());
    if (dash <= kScratchPrefix.size())
        return false;
    bool ok = false;
    pid = name.mid(kScratchPrefix.size(), dash - kScratchPrefix.size()).toLongLong(&ok);
    return ok && pid > 0;
}

void removeStaleScratchFiles(int folderFd)
{
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    const QByteArray prefix = kScratchPrefix.toLatin1();
    const qint64 self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        qint64 pid = 0;
        if (!parseScratchFileName(QFile::decodeName(entry->d_name), pid) || pid == self)
            continue;
        // Only a process that is gone: a live one (another run into this folder) is still
        // writing its file.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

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
        return CopyError::at(CopySide::Destination,
                             err == ENOENT || err == ENOTDIR ? Error::of(ErrorNumber::PathNotFound)
                                                             : errorFromErrno(err),
                             folder);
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
        const int fd = m_registry ? m_registry->createFile(folderFd, leaf.constData(), name)
                                  : ::openat(folderFd, leaf.constData(),
                                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

CopyError writeWholeFileIn(int folderFd, const QString& folder, const QString& destination, const QByteArray& data,
                           bool replace, ScratchRegistry* registry)
{
    ScratchFile scratch(registry);
    if (CopyError error = scratch.createIn(folderFd, folder, destination))
        return error;
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t put = ::write(scratch.fd(), data.constData() + written, static_cast<size_t>(data.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return CopyError::at(CopySide::Destination, errorFromErrno(put < 0 ? errno : EIO), destination);
        written += put;
    }
    return scratch.commit(destination, replace);
}

Error closeChecked(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        return errorFromErrno(errno);
    return {};
}

}  // namespace quillet
