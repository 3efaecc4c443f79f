// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

class QString;

namespace quillet {

/// Opens a folder in the desktop's file manager: the "Open Folder" of a run's end message. The
/// window's own opener asks the desktop; tests give the window one that records.
class FolderOpener {
  public:
    virtual ~FolderOpener() = default;
    virtual void openFolder(const QString& folder) = 0;
};

/// The desktop's file manager, through QDesktopServices (xdg-open and its kin on Linux).
class DesktopFolderOpener : public FolderOpener {
  public:
    void openFolder(const QString& folder) override;
};

} // namespace quillet
