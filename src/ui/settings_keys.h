// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "ui/setting.h"

#include <QString>

namespace quillet::settings {

/// Where the window keeps its settings: QSettings(kOrganisation, kApplication), group kGroup.
/// Every value is stored as a string, as the window has always written them.
inline const QString kOrganisation = QStringLiteral("Quillet");
inline const QString kApplication = QStringLiteral("Quillet");
inline const QString kGroup = QStringLiteral("Settings");

/// The keys with their types and defaults, in the order start-up reads them. The geometry
/// keys are read as the stored texts, which the layout judges (an empty one is missing), and
/// written as whole numbers; their defaults are the design geometry, centred on the screen.
inline const BoxesSetting kDestFolders{QStringLiteral("DestFolders"),
                                       {&NamingBoxes::chkArtist, &NamingBoxes::chkAlbum, &NamingBoxes::chkGenre},
                                       3};  // Artist and Album folders
inline const BoxesSetting kTrackNames{
    QStringLiteral("TrackNames"),
    {&NamingBoxes::chkArtistName, &NamingBoxes::chkAlbumName, &NamingBoxes::chkTrackNum},
    4};  // Track # in the file name
/// Its default is found at start-up: defaultDestination() (window_settings.h).
inline const Setting<QString> kDestPath{QStringLiteral("DestPath"), QString()};
inline const Setting<QString> kWidth{QStringLiteral("Width"), QString()};
inline const Setting<QString> kHeight{QStringLiteral("Height"), QString()};
inline const Setting<QString> kLeft{QStringLiteral("Left"), QString()};
inline const Setting<QString> kTop{QStringLiteral("Top"), QString()};
inline const Setting<QString> kWindowState{QStringLiteral("WindowState"), QStringLiteral("0")};  // "1" maximised
inline const Setting<QString> kHandle1{QStringLiteral("Handle1"), QString()};  // left edge of Handle(0)
inline const Setting<QString> kHandle2{QStringLiteral("Handle2"), QString()};  // left edge of Handle(1)
inline const Setting<bool> kSavePlaylists{QStringLiteral("SavePlaylists"), false};
inline const Setting<bool> kWriteTags{QStringLiteral("WriteTags"), false};
inline const Setting<QString> kSongColumns{QStringLiteral("SongColumns"),
                                           QStringLiteral("Number,Duration,Size")};  // details shown beside the titles
inline const Setting<QString> kLastIPod{QStringLiteral("LastIPod"),
                                        QString()};  // deviceIdentity of the iPod chosen last

inline const QString kWindowStateMaximized = QStringLiteral("1");

}  // namespace quillet::settings
