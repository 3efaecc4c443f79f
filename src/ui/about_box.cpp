// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/about_box.h"

#include "browser/browser_library_versions.h"
#include "copy/copy_library_versions.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace quillet {

// Gathers library names and versions and lays them out as the About box's rich text. The list from
// programLibraryVersions is the default argument of aboutHtml, which turns each entry into a list
// item under the translated paragraphs.
std::vector<LibraryVersion> programLibraryVersions()
{
    // qVersion() gives the Qt version loaded at run time, which can differ from the one compiled
    // against.
    std::vector<LibraryVersion> all{{QStringLiteral("Qt"), QString::fromLatin1(qVersion())}};
    // The order here is the order shown, after Qt; duplicates are not removed.
    for (const auto& layer : {libraryVersions(), copyLibraryVersions(), browserLibraryVersions()})
        all.insert(all.end(), layer.begin(), layer.end());
    return all;
}

// Names and versions are escaped before they go into the markup, while translated paragraphs go in
// as they are, so a translation's "<" or "&" is read as HTML.
QString aboutHtml(const std::vector<LibraryVersion>& libraries)
{
    QString list;
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name stays as text.
    for (const LibraryVersion& library : libraries)
        list += QStringLiteral("<li>%1 %2</li>").arg(library.name.toHtmlEscaped(), library.version.toHtmlEscaped());
    // One text per paragraph, so that a translation follows the paragraphs it has.
    const auto text = [](const char* source) { return QCoreApplication::translate("AboutBox", source); };
    // The context in each QT_TRANSLATE_NOOP must match the one the lambda passes to translate(),
    // or the lookup falls back to English.
    return QStringLiteral("<h3>Quillet %1</h3>").arg(QStringLiteral(QUILLET_VERSION).toHtmlEscaped())
           + QStringLiteral("<p>%1</p>")
                 .arg(text(QT_TRANSLATE_NOOP("AboutBox", "Copies music and video off an iPod onto this computer, "
                                                         "without ever writing to the iPod.")))
           + QStringLiteral("<p>%1</p>")
                 .arg(text(QT_TRANSLATE_NOOP("AboutBox", "Quillet is free software: you can redistribute it and "
                                                         "modify it under the terms of the GNU General Public "
                                                         "License, version 3 or (at your option) any later "
                                                         "version (GPL-3.0-or-later).")))
           + QStringLiteral("<p>%1</p>")
                 .arg(text(QT_TRANSLATE_NOOP("AboutBox", "It comes with ABSOLUTELY NO WARRANTY, to the extent "
                                                         "permitted by law.")))
           + QStringLiteral("<p>%1</p><ul>%2</ul>").arg(text(QT_TRANSLATE_NOOP("AboutBox", "Built on:")), list);
}

}  // namespace quillet
