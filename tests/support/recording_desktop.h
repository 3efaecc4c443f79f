// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "ui/desktop_port.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quillet::test {

/// A DesktopPort that records what the window asked for instead of opening anything.
class RecordingDesktop : public DesktopPort {
  public:
    QStringList openedFolders;
    bool canOpenFolders = true;                       // openFolder's answer
    QStringList helps;                                // the html of each showHelp
    std::vector<std::pair<QString, QString>> abouts;  // title and html of each showAbout

    bool openFolder(const QString& folder) override
    {
        openedFolders << folder;
        return canOpenFolders;
    }
    void showHelp(const QString& html) override { helps << html; }
    void showAbout(const QString& title, const QString& html) override { abouts.emplace_back(title, html); }
};

}  // namespace quillet::test
