// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace quillet {

/// The folder of the program's translations (quillet_de.qm, ...): QUILLET_TRANSLATIONS when set
/// (the build's own folder, which the tests name), else share/quillet/translations of the
/// installed copy, found from the program's own folder.
QString translationsFolder();

/// The program's texts and Qt's own (its standard buttons) in the language of a locale, installed
/// into the application for as long as this lives. A language without a translation stays
/// English, with no complaint.
class ProgramTranslations {
  public:
    explicit ProgramTranslations(const QLocale& locale = QLocale::system(),
                                 const QString& folder = translationsFolder());
    ProgramTranslations(const ProgramTranslations&) = delete;
    ProgramTranslations& operator=(const ProgramTranslations&) = delete;

    /// Whether the program's own translation was found and installed.
    bool programTranslated() const { return m_programLoaded; }
    /// Whether Qt's own translation was found and installed.
    bool qtTranslated() const { return m_qtLoaded; }

  private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programLoaded = false;
    bool m_qtLoaded = false;
};

}  // namespace quillet
