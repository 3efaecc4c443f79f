// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/sqlite_private_copy.h"

#include "library/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// The files SQLite keeps beside a database while a write is under way. The "-shm" index of a
// write-ahead log is not copied: SQLite rebuilds it from the log.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal"};

const QString kFolderPrefix = QStringLiteral("quillet-library-");

/// `error` on `path`, with the path in its description.
Error naming(const Error& error, const QString& path)
{
    return Error::of(error.number, QStringLiteral("%1: %2").arg(error.description, path));
}

/// write() of all `size` bytes, sitting out signals.
bool writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

/// Copies the regular file `from` of the device to the new file `to`, readable by us alone.
Error copyRegularFile(const QString& from, const QString& to)
{
    RegularFile source;
    if (Error error = source.open(from))
        return naming(error, from);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return naming(errorFromErrno(errno), to);
    constexpr size_t kBlock = 256 * 1024;
    std::vector<char> buffer(kBlock);
    Error failure;
    for (;;) {
        const ssize_t got = ::read(source.fd(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = naming(errorFromErrno(errno), from);
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(out, buffer.data(), static_cast<size_t>(got))) {
            failure = naming(errorFromErrno(errno), to);
            break;
        }
    }
    if (::close(out) != 0 && !failure)
        failure = naming(errorFromErrno(errno), to);
    return failure;
}

/// Removes the private folder `name` in the folder open as `parentFd`: its files, then itself.
/// Only a real folder of ours is touched; a link of that name is left alone.
void removeFolder(int parentFd, const char* name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
    ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

/// Removes the private folders in the system's temporary folder whose process `remove` picks.
void removeFolders(const std::function<bool(qint64 pid)>& remove)
{
    const QByteArray base = QFile::encodeName(QDir::tempPath());
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return;
    const QByteArray prefix = kFolderPrefix.toLatin1();
    std::vector<QByteArray> chosen;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        qint64 pid = 0;
        if (SqlitePrivateCopy::parseFolderName(QFile::decodeName(entry->d_name), pid) && remove(pid))
            chosen.emplace_back(entry->d_name);
    }
    // Removed once the listing is done: a folder removed while it is read may be listed twice.
    for (const QByteArray& name : chosen)
        removeFolder(::dirfd(dir), name.constData());
    ::closedir(dir);
}

}  // namespace

SqlitePrivateCopy::SqlitePrivateCopy() = default;
SqlitePrivateCopy::~SqlitePrivateCopy() = default;

bool SqlitePrivateCopy::needed(const QStringList& databases)
{
    for (const QString& database : databases)
        for (const char* suffix : kSideSuffixes)
            if (QFileInfo::exists(database + QLatin1String(suffix)))
                return true;
    return false;
}

Error SqlitePrivateCopy::make(const QStringList& databases, const QString& deviceRoot)
{
    // Qt falls back on the current folder's drive when TMPDIR names no folder, and TMPDIR may
    // even lie on the iPod: both are refused rather than written to.
    const QFileInfo base(QDir::tempPath());
    if (QDir::tempPath().isEmpty() || !base.isDir())
        return Error::of(ErrorNumber::PathNotFound,
                         QStringLiteral("no temporary folder for a copy of the library (TMPDIR is %1)")
                             .arg(qEnvironmentVariable("TMPDIR")));
    const QString canonicalBase = base.canonicalFilePath() + QLatin1Char('/');
    const QString canonicalRoot = QFileInfo(deviceRoot).canonicalFilePath() + QLatin1Char('/');
    if (canonicalBase.startsWith(canonicalRoot))
        return Error::of(ErrorNumber::PathNotFound,
                         QStringLiteral("the temporary folder %1 is on the iPod: no copy of the library is made there")
                             .arg(base.absoluteFilePath()));

    // QTemporaryDir creates its folder with mode 0700: nobody else reads the copy or slips a
    // file of their own beside it.
    m_dir = std::make_unique<QTemporaryDir>(canonicalBase + folderPrefix(::getpid()) + QStringLiteral("XXXXXX"));
    if (!m_dir->isValid())
        return Error::of(ErrorNumber::PathNotFound,
                         QStringLiteral("cannot create a temporary folder: %1").arg(m_dir->errorString()));
    for (const QString& database : databases) {
        if (!QFileInfo::exists(database))
            continue;
        const QString name = QFileInfo(database).fileName();
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
            const QString from = database + suffix;
            if (!suffix.isEmpty() && !QFileInfo::exists(from))
                continue;
            if (Error error = copyRegularFile(from, m_dir->filePath(name + suffix)))
                return error;
        }
        m_copied << database;
    }
    return {};
}

QString SqlitePrivateCopy::pathOf(const QString& original) const
{
    if (!m_dir || !m_copied.contains(original))
        return original;
    return m_dir->filePath(QFileInfo(original).fileName());
}

QString SqlitePrivateCopy::folderPrefix(qint64 pid)
{
    return kFolderPrefix + QString::number(pid) + QLatin1Char('-');
}

bool SqlitePrivateCopy::parseFolderName(const QString& name, qint64& pid)
{
    if (!name.startsWith(kFolderPrefix))
        return false;
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kFolderPrefix.size());
    if (dash <= kFolderPrefix.size() || dash == name.size() - 1)
        return false;
    bool ok = false;
    pid = name.mid(kFolderPrefix.size(), dash - kFolderPrefix.size()).toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max();
}

void SqlitePrivateCopy::removeStale()
{
    const qint64 self = ::getpid();
    removeFolders([self](qint64 pid) {
        // Only a process that is gone: kill() with no signal tells, without touching it.
        return pid != self && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    });
}

void SqlitePrivateCopy::removeOwn()
{
    const qint64 self = ::getpid();
    removeFolders([self](qint64 pid) { return pid == self; });
}

}  // namespace quillet
