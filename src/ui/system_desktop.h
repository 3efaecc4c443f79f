// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "ui/desktop_port.h"

#include <QPointer>

class QWidget;

namespace quillet {

class HelpWindow;

/// The window's own DesktopPort: QDesktopServices for folders, one HelpWindow kept for the
/// window's life (made when first asked for), QMessageBox::about for the About box. `parent`
/// (the main window) owns the help window and must outlive this.
class SystemDesktop : public DesktopPort {
  public:
    explicit SystemDesktop(QWidget* parent) : m_parent(parent) {}

    bool openFolder(const QString& folder) override;
    void showHelp(const QString& html) override;
    void showAbout(const QString& title, const QString& html) override;

    /// The help window once it has been shown; null before.
    HelpWindow* helpWindow() const { return m_help; }

  private:
    QWidget* m_parent;
    QPointer<HelpWindow> m_help;
};

}  // namespace quillet
