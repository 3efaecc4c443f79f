// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_ports.h"

#include <QString>

#include <optional>

namespace quillet::test {

/// A volume lookup that puts every folder on one volume with room for any copy run, unless a
/// test sets `space` (a full volume, or none at all for a lookup that fails).
class EndlessVolume : public VolumeSpacePort {
  public:
    std::optional<VolumeSpace> volumeOf(const QString&) const override { return space; }
    std::optional<VolumeSpace> space = VolumeSpace{QStringLiteral("/"), qint64(1) << 50};
};

}  // namespace quillet::test
