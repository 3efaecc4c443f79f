// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

// The names and the D-Bus types of the part of the UDisks2 interface the device watcher uses,
// shared with the test support's stand-in service.

#include <QByteArray>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace quillet::udisks2 {

inline const QString kService = QStringLiteral("org.freedesktop.UDisks2");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2");
inline const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
inline const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
inline const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
inline const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

/// One object's interfaces with their properties (a{sa{sv}}).
using InterfaceMap = QMap<QString, QVariantMap>;
/// GetManagedObjects' answer (a{oa{sa{sv}}}).
using ObjectMap = QMap<QDBusObjectPath, InterfaceMap>;
/// A file system's mount points (aay): each a path's bytes, UDisks2 ends them with a NUL.
using ByteArrayList = QList<QByteArray>;

/// Registers the types above with Qt D-Bus; safe to call again.
void registerTypes();

}  // namespace quillet::udisks2
