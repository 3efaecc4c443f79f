// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

/// Who the iPod at `root` is, the same wherever and however often it is mounted, for whatever is
/// remembered of it between runs (its songs read from their files, the last iPod chosen):
/// "guid:" and its FireWire GUID (upper-case hex) from iPod_Control/Device/SysInfo or the XML
/// plist SysInfoExtended beside it; else "uuid:" and the file system's UUID; else "path:" and
/// the root's absolute path. Reads only the two small files and the system's device names.
QString deviceIdentity(const QString& root);

/// The FireWire GUID the iPod at `root` gives in its SysInfo ("FirewireGuid: 0x000A27...") or
/// SysInfoExtended (<key>FireWireGUID</key><string>000A27...</string>), as upper-case hex
/// without "0x"; empty when neither gives one.
QString fireWireGuid(const QString& root);

/// The UUID of the file system that holds `root`: the name of the entry of `byUuidFolder` (a
/// folder of links to block devices, as udev keeps in /dev/disk/by-uuid) that is the device the
/// root lies on; empty when none is.
QString fileSystemUuid(const QString& root, const QString& byUuidFolder = QStringLiteral("/dev/disk/by-uuid"));

}  // namespace quillet
