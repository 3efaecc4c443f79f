// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "device/system_volume_source.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quillet {

namespace {

/// Undoes mountinfo's escapes: a space, tab, newline or backslash in a path is written as a
/// backslash and three octal digits ("\040").
QString decodeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value >= 0 && value <= 255) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return QFile::decodeName(out);
}

/// The root's last folder name, the label of a volume whose file system has none.
QString folderLabel(const QString& root)
{
    const QString name = QFileInfo(root).fileName();
    return name.isEmpty() ? root : name;
}

/// The file system's label when `root` is the mount point of a volume that has one. Reading it
/// asks the file system (statfs), so this is done only for iPod candidates. Empty otherwise.
QString fileSystemLabel(const QString& root)
{
    const QStorageInfo storage(root);
    if (!storage.isValid() || !storage.isReady() || storage.rootPath() != root)
        return {};
    return storage.name();
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

/// "major:minor" of the device node `devicePath`, empty when it is not a block device.
QString deviceIdOfNode(const QByteArray& devicePath)
{
    struct stat info {};
    if (::stat(devicePath.constData(), &info) != 0 || !S_ISBLK(info.st_mode))
        return {};
    return QStringLiteral("%1:%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
}

}  // namespace

std::vector<MountInfoEntry> parseMountInfo(const QByteArray& text)
{
    std::vector<MountInfoEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-point options [optional fields...] - type source super
        const QList<QByteArray> fields = line.split(' ');
        qsizetype separator = -1;
        for (qsizetype i = 6; i < fields.size(); ++i)
            if (fields.at(i) == "-") {
                separator = i;
                break;
            }
        if (separator < 0 || separator + 1 >= fields.size())
            continue;
        const QString mountPoint = decodeMountField(fields.at(4));
        if (!mountPoint.startsWith(QLatin1Char('/')))
            continue;
        entries.push_back(MountInfoEntry{mountPoint, QString::fromLatin1(fields.at(2)),
                                         QString::fromLatin1(fields.at(separator + 1))});
    }
    return entries;
}

bool isRemovableBlockDevice(const QString& deviceId, const QString& sysRoot)
{
    if (deviceId.isEmpty() || deviceId.contains(QLatin1Char('/')))
        return false;
    const QString device = QFileInfo(sysRoot + QStringLiteral("/dev/block/") + deviceId).canonicalFilePath();
    if (device.isEmpty())
        return false;
    // Card readers and sticks often say removable 0; an iPod says 1. Both sit on the USB bus.
    if (device.contains(QLatin1String("/usb")))
        return true;
    QString disk = device;
    if (QFileInfo::exists(device + QStringLiteral("/partition")))
        disk = QFileInfo(device).path();
    QFile removable(disk + QStringLiteral("/removable"));
    if (!removable.open(QIODevice::ReadOnly))
        return false;
    return removable.read(8).trimmed() == "1";
}

SystemVolumeSource::SystemVolumeSource(QStringList namedFolders, QString mountInfoPath, QString sysRoot)
    : m_namedFolders(std::move(namedFolders)), m_mountInfoPath(std::move(mountInfoPath)), m_sysRoot(std::move(sysRoot))
{
}

SystemVolumeSource SystemVolumeSource::namedFoldersOnly(QStringList namedFolders)
{
    SystemVolumeSource source(std::move(namedFolders));
    source.m_readsMounts = false;
    return source;
}

std::vector<Volume> SystemVolumeSource::volumes()
{
    std::vector<Volume> result;
    QHash<QString, qsizetype> byRoot;  // root -> its place in `result`

    // A mount point mounted over again shows the later mount; it keeps the first one's place.
    const auto addMount = [&](const QString& root, const QString& deviceId) {
        Volume volume;
        volume.root = root;
        volume.removable = isRemovableBlockDevice(deviceId, m_sysRoot);
        const auto found = byRoot.constFind(root);
        if (found != byRoot.cend()) {
            result[static_cast<size_t>(*found)] = volume;
        } else {
            byRoot.insert(root, static_cast<qsizetype>(result.size()));
            result.push_back(volume);
        }
    };

    if (m_readsMounts) {
        QFile mountInfo(m_mountInfoPath);
        if (mountInfo.open(QIODevice::ReadOnly)) {
            for (const MountInfoEntry& entry : parseMountInfo(mountInfo.readAll()))
                addMount(entry.mountPoint, entry.deviceId);
        } else {
            for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
                addMount(storage.rootPath(), deviceIdOfNode(storage.device()));
        }
    }

    // The iPods are offered in the order of their roots, as drive letters would be; the mount
    // table's order is the order of plugging in, which changes from one day to the next.
    std::stable_sort(result.begin(), result.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    byRoot.clear();
    for (qsizetype i = 0; i < static_cast<qsizetype>(result.size()); ++i)
        byRoot.insert(result[static_cast<size_t>(i)].root, i);

    for (const QString& folder : std::as_const(m_namedFolders)) {
        if (folder.isEmpty())
            continue;
        const QString root = cleanAbsolute(folder);
        const auto found = byRoot.constFind(root);
        if (found != byRoot.cend()) {
            result[static_cast<size_t>(*found)].named = true;
            continue;
        }
        Volume volume;
        volume.root = root;
        volume.named = true;
        byRoot.insert(root, static_cast<qsizetype>(result.size()));
        result.push_back(volume);
    }

    for (Volume& volume : result) {
        QString label;
        if (isIPodCandidate(volume))
            label = fileSystemLabel(volume.root);
        volume.label = label.isEmpty() ? folderLabel(volume.root) : label;
    }
    return result;
}

}  // namespace quillet
