// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_ports.h"
#include "ui/main_window.h"

namespace quillet {

/// The window as the copy run's CopyWindowPort: the Copy button's caption, the controls it
/// disables during a run, the caption, flash and close of the window, and the desktop's file
/// manager and notifications at the end of a run. Owned by the window.
class Form1::CopyWindowAdapter : public CopyWindowPort {
  public:
    explicit CopyWindowAdapter(Form1& w) : m_w(w) {}
    QString copyButtonCaption() const override;
    void setCopyButtonCaption(const QString& caption) override;
    void setCopyControlsEnabled(bool enabled) override;
    QString deviceRoot() const override;
    bool isMinimized() const override;
    void setWindowCaption(const QString& caption) override;
    void repaintWindow() override;
    bool isActiveWindow() const override;
    void flashWindow() override;
    void unloadWindow() override;
    bool canOpenFolder() const override { return true; }
    void openFolder(const QString& folder) override;
    void notifyDesktop(const QString& text) override;
    void waitForAWhile(int milliseconds) override;

  private:
    Form1& m_w;
    QString m_caption;  // the run's English caption of the button, shown translated; empty: the window's own
};

}  // namespace quillet
