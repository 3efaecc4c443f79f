// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/tag_reading.h"

#include <QFile>

#include <fileref.h>
#include <tpropertymap.h>

namespace quillet::test {

// Opens the file through TagLib's format-independent FileRef, looks the key up in the property map
// and hands the joined values back as a Qt string.
QString tagOf(const QString& path, const char* key, const QString& absent)
{
    TagLib::FileRef file(QFile::encodeName(path).constData());
    if (file.isNull())
        return QStringLiteral("<unreadable>");
    const TagLib::PropertyMap properties = file.file()->properties();
    // to8Bit(true) asks for UTF-8, the encoding fromStdString expects.
    return properties.contains(key) ? QString::fromStdString(properties[key].toString(" | ").to8Bit(true)) : absent;
}

}  // namespace quillet::test
