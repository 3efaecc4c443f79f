// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "device/system_volume_source.h"

#include <QString>
#include <vector>

namespace quillet::test {

/// The real mount table seen only below one folder of the test's own: other tests mount iPods
/// under /media at the same time, and this test must list only its own.
class MountsUnder : public VolumeSource {
  public:
    explicit MountsUnder(QString folder) : m_folder(std::move(folder)) {}

    std::vector<Volume> volumes() override
    {
        std::vector<Volume> result = m_system.volumes();
        std::erase_if(result, [&](const Volume& v) { return !v.root.startsWith(m_folder + QLatin1Char('/')); });
        return result;
    }

  private:
    QString m_folder;
    SystemVolumeSource m_system;
};

}  // namespace quillet::test
