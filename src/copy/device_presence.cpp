// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/device_presence.h"

#include "library/device_path.h"
#include "library/library_files.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace quillet {

namespace {

/// Whether the folder can be listed to its end: a volume that was unplugged or whose FUSE
/// daemon died answers with ENODEV, ENOTCONN, ENXIO or EIO here, where a path test might
/// still be answered from the cache.
bool folderReads(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool reads = true;
    for (;;) {
        errno = 0;
        if (::readdir(dir))
            continue;
        reads = errno == 0;
        break;
    }
    ::closedir(dir);
    return reads;
}

}  // namespace

DevicePresence::DevicePresence(const QString& root) : m_root(root), m_signature(signatureOf(root)) {}

std::optional<QByteArray> DevicePresence::signatureOf(const QString& root)
{
    if (root.isEmpty() || !folderReads(root))
        return std::nullopt;
    const std::optional<QString> control = locateOnDevice(root, QStringLiteral("iPod_Control"));
    struct stat info {};
    if (!control || ::stat(QFile::encodeName(*control).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QByteArray("no iPod_Control");
    QByteArray signature("iPod_Control");
    const QStringList databases{kITunesDBRelative, kITunesCDBRelative, kITunesSDRelative,
                                kSQLiteFolderRelative + QLatin1Char('/') + kLibraryItdb,
                                kSQLiteFolderRelative + QLatin1Char('/') + kLocationsItdb};
    for (const QString& relative : databases) {
        signature += '\n';
        const std::optional<QString> path = locateOnDevice(root, relative);
        if (!path || ::stat(QFile::encodeName(*path).constData(), &info) != 0) {
            signature += '-';
            continue;
        }
        // The time to two seconds: FAT keeps no finer one, so a file the system still held with
        // a finer time in memory reads back truncated once the volume is mounted again.
        signature += QByteArray::number(static_cast<qint64>(info.st_size)) + ' '
                     + QByteArray::number(static_cast<qint64>(info.st_mtim.tv_sec) / 2);
    }
    return signature;
}

bool DevicePresence::present() const
{
    const std::optional<QByteArray> now = signatureOf(m_root);
    if (!now)
        return false;
    if (m_signature)
        return *now == *m_signature;
    return *now != QByteArray("no iPod_Control");
}

}  // namespace quillet
