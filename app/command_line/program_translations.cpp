// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "program_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace quillet {

QString translationsFolder()
{
    if (const QString named = qEnvironmentVariable("QUILLET_TRANSLATIONS"); !named.isEmpty())
        return named;
    // Relative to the program, so that a copy installed or unpacked under any prefix finds its
    // own files and no path of the build machine is compiled in.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" QUILLET_TRANSLATIONS_FROM_BIN));
}

ProgramTranslations::ProgramTranslations(const QLocale& locale, const QString& folder)
{
    // QTranslator tries the locale's languages in turn (de_DE, then de); English has no file.
    m_programLoaded = m_program.load(locale, QStringLiteral("quillet"), QStringLiteral("_"), folder)
                      && QCoreApplication::installTranslator(&m_program);
    // Only with the program's own: a window half in the user's language reads worse than one
    // wholly in English.
    if (m_programLoaded)
        m_qtLoaded = m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                     && QCoreApplication::installTranslator(&m_qt);
}

}  // namespace quillet
