// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

#include <optional>

namespace quillet {

/// Finds `relative` (components separated by "/") under the iPod's `root`, tolerating letter
/// case: an iPod tree copied to a case-sensitive disk may read IPOD_CONTROL. Components that
/// exist with other letter case are taken as found; from the first component that does not exist
/// at all the rest is joined as given. Returns nothing when `relative` would leave the root
/// (a ".." component).
std::optional<QString> locateOnDevice(const QString& root, const QString& relative);

/// The one way from a track's Path to a file to open (copy, preview). Refuses a path that is not
/// under `root` or that climbs out of it; otherwise the case-tolerant match of locateOnDevice.
std::optional<QString> openableTrackPath(const QString& root, const QString& trackPath);

/// The same checks without looking at the disk: the track's path as it stands under `root`, to
/// be tried before the case-tolerant match (openableTrackPath, which finds the same file when
/// this one exists).
std::optional<QString> literalTrackPath(const QString& root, const QString& trackPath);

}  // namespace quillet
