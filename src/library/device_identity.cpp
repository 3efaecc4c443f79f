// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/device_identity.h"

#include "library/device_path.h"
#include "library/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <dirent.h>
#include <sys/stat.h>

namespace quillet {

namespace {

// SysInfoExtended lists the device's every capability; a few hundred kilobytes is far more
// than any holds, and keeps a damaged one from being read whole.
constexpr qint64 kMaxSysInfoBytes = 1 << 20;

/// `text` as a GUID: hex digits, "0x" or not, upper-cased; empty when it is not one or is zero.
QString guidOf(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,32}$"));
    if (!hex.match(text).hasMatch() || text.count(QLatin1Char('0')) == text.size())
        return {};
    return text.toUpper();
}

QByteArray deviceFile(const QString& root, const char* name)
{
    const auto path = locateOnDevice(root, QStringLiteral("iPod_Control/Device/") + QLatin1String(name));
    return path ? readSmallRegularFile(*path, kMaxSysInfoBytes) : QByteArray();
}

/// The "FirewireGuid: 0x..." line of a SysInfo text.
QString guidFromSysInfo(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("FirewireGuid", Qt::CaseInsensitive) == 0)
            return guidOf(QString::fromLatin1(line.mid(colon + 1)));
    }
    return {};
}

/// The string after the key FireWireGUID of a SysInfoExtended plist's top dictionary (the
/// dictionaries inside it describe other things and may have keys of the same name).
QString guidFromSysInfoExtended(const QByteArray& plist)
{
    QXmlStreamReader xml(plist);
    int depth = 0;  // of dictionaries and arrays; the top dictionary is 1
    bool afterKey = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const bool container = xml.name() == u"dict" || xml.name() == u"array";
        if (token == QXmlStreamReader::EndElement && container) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (depth == 1 && afterKey)
            return xml.name() == u"string" ? guidOf(xml.readElementText()) : QString();
        if (depth == 1 && xml.name() == u"key")
            afterKey = xml.readElementText().compare(u"FireWireGUID", Qt::CaseInsensitive) == 0;
        else if (container)
            ++depth;
    }
    return {};
}

}  // namespace

QString fireWireGuid(const QString& root)
{
    QString guid = guidFromSysInfo(deviceFile(root, "SysInfo"));
    if (guid.isEmpty())
        guid = guidFromSysInfoExtended(deviceFile(root, "SysInfoExtended"));
    return guid;
}

QString fileSystemUuid(const QString& root, const QString& byUuidFolder)
{
    struct stat rootInfo {};
    if (::stat(QFile::encodeName(root).constData(), &rootInfo) != 0)
        return {};
    const QByteArray folder = QFile::encodeName(byUuidFolder);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    QString uuid;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // Each entry is a link to the device node; stat follows it to the node itself.
        struct stat node {};
        const QByteArray path = folder + '/' + entry->d_name;
        if (::stat(path.constData(), &node) == 0 && S_ISBLK(node.st_mode) && node.st_rdev == rootInfo.st_dev) {
            uuid = QFile::decodeName(entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return uuid;
}

QString deviceIdentity(const QString& root)
{
    const QString guid = fireWireGuid(root);
    if (!guid.isEmpty())
        return QStringLiteral("guid:") + guid;
    const QString uuid = fileSystemUuid(root);
    if (!uuid.isEmpty())
        return QStringLiteral("uuid:") + uuid;
    return QStringLiteral("path:") + QDir::cleanPath(QFileInfo(root).absoluteFilePath());
}

}  // namespace quillet
