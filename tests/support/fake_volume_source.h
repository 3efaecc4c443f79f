// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "device/volume_source.h"

#include <QString>

#include <vector>

namespace quillet::test {

/// A volume source that answers with the volumes a test lists, in that order. Change `list`
/// between rescans to plug and unplug volumes.
class FakeVolumeSource : public VolumeSource {
  public:
    std::vector<Volume> list;
    int calls = 0;  // volumes() calls, one per rescan

    std::vector<Volume> volumes() override
    {
        ++calls;
        return list;
    }

    /// Appends a volume; returns it for further changes.
    Volume& add(const QString& root, const QString& label, bool removable = true)
    {
        Volume volume;
        volume.root = root;
        volume.label = label;
        volume.removable = removable;
        list.push_back(volume);
        return list.back();
    }

    /// Unplugs the volume at `root`.
    void remove(const QString& root)
    {
        std::erase_if(list, [&](const Volume& v) { return v.root == root; });
    }
};

}  // namespace quillet::test
