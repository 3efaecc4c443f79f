// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/window_settings.h"

#include "ui/settings_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace quillet {

StoredSettings readStoredSettings(QSettings& store, const QString& defaultDestPath)
{
    store.beginGroup(settings::kGroup);
    StoredSettings s;
    settings::kDestFolders.read(store, s.options.boxes);
    settings::kTrackNames.read(store, s.options.boxes);
    s.DestPath = settings::kDestPath.read(store, defaultDestPath);
    s.placement.Width = settings::kWidth.read(store);
    s.placement.Height = settings::kHeight.read(store);
    s.placement.Left = settings::kLeft.read(store);
    s.placement.Top = settings::kTop.read(store);
    s.placement.WindowState = settings::kWindowState.read(store);
    s.Handle1 = settings::kHandle1.read(store);
    s.Handle2 = settings::kHandle2.read(store);
    s.options.savePlaylists = settings::kSavePlaylists.read(store);
    s.options.writeTags = settings::kWriteTags.read(store);
    s.SongColumns = settings::kSongColumns.read(store);
    s.LastIPod = settings::kLastIPod.read(store);
    store.endGroup();
    return s;
}

QString defaultDestination()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString canonicalMusic = QFileInfo(music).canonicalFilePath();
    if (music.isEmpty() || QDir::cleanPath(music) == home
        || (!canonicalMusic.isEmpty() && canonicalMusic == QFileInfo(home).canonicalFilePath()))
        return home + QStringLiteral("/Music");
    return music;
}

QLocale collationLocale(const QLocale& system)
{
    // QLocale has no root locale of its own; English is collated by ICU's root rules untailored.
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English);
    return system;
}

void writeOptions(QSettings& store, const CopyOptions& options, const QString& destPath)
{
    store.beginGroup(settings::kGroup);
    settings::kDestFolders.write(store, options.boxes);
    settings::kTrackNames.write(store, options.boxes);
    settings::kDestPath.write(store, destPath);
    settings::kSavePlaylists.write(store, options.savePlaylists);
    settings::kWriteTags.write(store, options.writeTags);
    store.endGroup();
}

void writeChoices(QSettings& store, const QString& songColumns, const QString& lastIPod)
{
    store.beginGroup(settings::kGroup);
    settings::kSongColumns.write(store, songColumns);
    if (!lastIPod.isEmpty())
        settings::kLastIPod.write(store, lastIPod);
    store.endGroup();
}

void writeHandles(QSettings& store, int handle1, int handle2)
{
    store.beginGroup(settings::kGroup);
    settings::kHandle1.write(store, QString::number(handle1));
    settings::kHandle2.write(store, QString::number(handle2));
    store.endGroup();
}

void writeWindowState(QSettings& store, bool maximized)
{
    store.beginGroup(settings::kGroup);
    settings::kWindowState.write(store,
                                 maximized ? settings::kWindowStateMaximized : settings::kWindowState.defaultValue());
    store.endGroup();
}

void writePlacement(QSettings& store, const QRect& placement)
{
    store.beginGroup(settings::kGroup);
    settings::kLeft.write(store, QString::number(placement.x()));
    settings::kTop.write(store, QString::number(placement.y()));
    settings::kWidth.write(store, QString::number(placement.width()));
    settings::kHeight.write(store, QString::number(placement.height()));
    store.endGroup();
}

}  // namespace quillet
