// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/about_box.h"

#include "browser/browser_library_versions.h"
#include "copy/copy_library_versions.h"

#include <QtGlobal>

namespace quillet {

std::vector<LibraryVersion> programLibraryVersions()
{
    std::vector<LibraryVersion> all{{QStringLiteral("Qt"), QString::fromLatin1(qVersion())}};
    for (const auto& layer : {libraryVersions(), copyLibraryVersions(), browserLibraryVersions()})
        all.insert(all.end(), layer.begin(), layer.end());
    return all;
}

QString aboutHtml(const std::vector<LibraryVersion>& libraries)
{
    QString list;
    for (const LibraryVersion& library : libraries)
        list += QStringLiteral("<li>%1 %2</li>").arg(library.name.toHtmlEscaped(), library.version.toHtmlEscaped());
    return QStringLiteral(
               "<h3>Quillet %1</h3>"
               "<p>Copies music and video off an iPod onto this computer, without ever writing to "
               "the iPod.</p>"
               "<p>Quillet is free software: you can redistribute it and modify it under the terms "
               "of the GNU General Public License, version 3 or (at your option) any later version "
               "(GPL-3.0-or-later).</p>"
               "<p>It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.</p>"
               "<p>Built on:</p><ul>%2</ul>")
        .arg(QStringLiteral(QUILLET_VERSION).toHtmlEscaped(), list);
}

}  // namespace quillet
