// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QLocale>
#include <QRect>
#include <QString>

#include "copy/copy_options.h"
#include "ui/form_layout.h"

class QSettings;

namespace quillet {

/// The window's settings as start-up reads them: plain values, geometry as the raw stored texts
/// (the layout's resolvePlacement and restoreSplitters judge them). Read from and written to the
/// group "Settings" of a QSettings the caller opens.
struct StoredSettings {
    CopyOptions options;  // the naming boxes (DestFolders, TrackNames), SavePlaylists, WriteTags
    QString DestPath;
    layout::StoredPlacement placement;  // Width, Height, Left, Top, WindowState
    QString Handle1;
    QString Handle2;
    QString SongColumns;  // the song list's details shown
    QString LastIPod;     // the identity of the iPod chosen last; empty when none was chosen
};

/// Reads every key of settings_keys.h. `defaultDestPath` is DestPath's default.
StoredSettings readStoredSettings(QSettings& store, const QString& defaultDestPath);

/// The default destination: the platform's music folder, or the home folder's "Music" when
/// there is none or the user-dirs configuration points it at the home folder itself (a first
/// copy would otherwise spread artist folders over the home folder).
QString defaultDestination();

/// The locale the artist list is collated in: `system`, unless that is the C or POSIX locale
/// (LANG=C.UTF-8 on minimal systems), whose code-point order puts every capital before every
/// small letter; then the language-neutral root collation.
QLocale collationLocale(const QLocale& system);

/// Writing on a close that goes ahead, in its order: the options (the boxes of `options` and the
/// destination), the handles, the window state and (for a window that is not maximised) its
/// placement.
void writeOptions(QSettings& store, const CopyOptions& options, const QString& destPath);
/// The song list's columns and, when one was chosen, the iPod chosen last.
void writeChoices(QSettings& store, const QString& songColumns, const QString& lastIPod);
void writeHandles(QSettings& store, int handle1, int handle2);
void writeWindowState(QSettings& store, bool maximized);
void writePlacement(QSettings& store, const QRect& placement);

}  // namespace quillet
