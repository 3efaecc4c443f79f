// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

/// Where an iPod keeps its databases, relative to its root.
inline const QString kITunesDBRelative = QStringLiteral("iPod_Control/iTunes/iTunesDB");
inline const QString kITunesCDBRelative = QStringLiteral("iPod_Control/iTunes/iTunesCDB");
inline const QString kITunesSDRelative = QStringLiteral("iPod_Control/iTunes/iTunesSD");  // a shuffle's song list
inline const QString kSQLiteFolderRelative = QStringLiteral("iPod_Control/iTunes/iTunes Library.itlp");
inline const QString kLibraryItdb = QStringLiteral("Library.itdb");
inline const QString kLocationsItdb = QStringLiteral("Locations.itdb");
inline const QString kDynamicItdb = QStringLiteral("Dynamic.itdb");  // play counts and ratings

}  // namespace quillet
