// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/device_sources.h"

#include "library/device_path.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace quillet {

DeviceSources::DeviceSources(const QString& deviceRoot, const QString& realDeviceRoot)
    : m_deviceRoot(deviceRoot), m_realDeviceRoot(realDeviceRoot), m_base(deviceRoot)
{
    while (m_base.size() > 1 && m_base.endsWith(QLatin1Char('/')))
        m_base.chop(1);
    if (!m_base.isEmpty() && m_base != QLatin1String("/"))
        m_prefix = m_base + QLatin1Char('/');
    // Without the check of real paths there is no quick way: it is that check that the quick
    // way stands for.
    if (!m_base.isEmpty() && m_base != QLatin1String("/") && !realDeviceRoot.isEmpty())
        m_rootFd = ::open(QFile::encodeName(m_base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

DeviceSources::~DeviceSources()
{
    if (m_rootFd >= 0)
        ::close(m_rootFd);
}

DeviceSources::Folder DeviceSources::locate(const QString& relativeFolder) const
{
    Folder folder;
    if (relativeFolder.isEmpty())
        return folder;
    const std::optional<QString> found = locateOnDevice(m_base, relativeFolder);
    const QString prefix = m_base + QLatin1Char('/');
    if (found && found->startsWith(prefix)) {
        const QString onDisk = found->mid(prefix.size()) + QLatin1Char('/');
        folder.onDisk = QFile::encodeName(onDisk);
        folder.asGiven = onDisk.size() == relativeFolder.size() + 1 && onDisk.startsWith(relativeFolder);
        if (!folder.asGiven)
            folder.path = prefix + onDisk;
    } else {
        folder.onDisk = QFile::encodeName(relativeFolder + QLatin1Char('/'));
    }
    return folder;
}

CopyError DeviceSources::open(SourceFile& source, const QString& trackPath)
{
    // Mostly a plain path under the root, which literalTrackPath would give back as it is.
    const bool plain = !m_prefix.isEmpty() && trackPath.startsWith(m_prefix) && !trackPath.contains(QLatin1String("/."))
                       && !trackPath.contains(QLatin1String("//")) && !trackPath.endsWith(QLatin1Char('/'));
    const std::optional<QString> literal =
        plain ? std::optional<QString>(trackPath) : literalTrackPath(m_deviceRoot, trackPath);
    if (!literal)  // the path would leave the iPod
        return CopyError::at(CopySide::Source, Error::of(ErrorNumber::FileNotFound), trackPath);
    const qsizetype start = m_base.size() + 1;
    const qsizetype slash = literal->lastIndexOf(QLatin1Char('/'));
    if (m_rootFd >= 0 && slash >= start && literal->at(start - 1) == QLatin1Char('/')) {
        const QString folderName = literal->mid(start, slash - start);
        auto folder = m_folders.find(folderName);
        if (folder == m_folders.end())
            folder = m_folders.insert(folderName, locate(folderName));
        const QStringView name = QStringView(*literal).mid(slash + 1);
        const QByteArray relative = folder->onDisk + name.toLocal8Bit();
        if (source.openBeneath(m_rootFd, relative.constData(),
                               folder->asGiven ? *literal : folder->path + name.toString()))
            return {};
        // A folder renamed or removed since is found again for the next file.
        if (::faccessat(m_rootFd, folder->onDisk.constData(), F_OK, AT_EACCESS) != 0)
            m_folders.erase(folder);
    }
    return openCarefully(source, trackPath, *literal);
}

CopyError DeviceSources::openCarefully(SourceFile& source, const QString& trackPath, const QString& literal) const
{
    // The path as the library gives it mostly exists as it is; only when it does not is the
    // iPod's tree searched ignoring letter case, which lists every folder on the way.
    if (CopyError error = source.open(literal, m_realDeviceRoot)) {
        if (error.number != ErrorNumber::FileNotFound && error.number != ErrorNumber::PathNotFound)
            return error;
        const std::optional<QString> located = openableTrackPath(m_deviceRoot, trackPath);
        if (!located || *located == literal)
            return error;
        if (CopyError again = source.open(*located, m_realDeviceRoot))
            return again;
    }
    return {};
}

}  // namespace quillet
