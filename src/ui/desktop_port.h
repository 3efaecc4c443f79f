// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>

namespace quillet {

/// What the window asks of the desktop beyond its message boxes: a folder opened in the file
/// manager, the help window, the About box. SystemDesktop does it for real; tests give the
/// window a recording one, as they do for the Prompter.
class DesktopPort {
  public:
    virtual ~DesktopPort() = default;

    /// Opens `folder` (an existing one) in the desktop's file manager; false when the desktop
    /// has nothing to open it with.
    virtual bool openFolder(const QString& folder) = 0;
    /// Shows the help window with `html`, beside the main window and without blocking it; an
    /// open one is brought to the front.
    virtual void showHelp(const QString& html) = 0;
    /// The About box: `html` under the caption `title`.
    virtual void showAbout(const QString& title, const QString& html) = 0;
};

}  // namespace quillet
