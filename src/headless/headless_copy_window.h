// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/copy_ports.h"
#include "copy/copy_run.h"

#include <QString>

namespace quillet {

/// The copy run's window held in memory: the iPod's root, the caption, the Copy button.
class HeadlessCopyWindow : public CopyWindowPort {
  public:
    QString copyButtonCaption() const override { return m_buttonCaption; }
    void setCopyButtonCaption(const QString& caption) override { m_buttonCaption = caption; }
    void setCopyControlsEnabled(bool enabled) override { m_controlsEnabled = enabled; }
    // Hands out the public root as it stands, so it is empty until a caller fills that field in.
    QString deviceRoot() const override { return root; }
    bool isMinimized() const override { return minimized; }
    void setWindowCaption(const QString& caption) override { m_caption = caption; }
    void repaintWindow() override {}
    bool isActiveWindow() const override { return active; }
    // Counts the calls, so a caller can tell one flash from several.
    void flashWindow() override { ++flashes; }
    // Only leaves a mark: the object stays alive and its state can still be read afterwards.
    void unloadWindow() override { unloaded = true; }

    bool controlsEnabled() const { return m_controlsEnabled; }
    QString caption() const { return m_caption; }

    QString root;
    bool minimized = false;
    // Starts as the active window; a caller that wants the inactive case sets this to false
    // itself.
    bool active = true;
    int flashes = 0;
    bool unloaded = false;

  private:
    // Starts as kCopyCaption, so the caption reads the same before the first setCopyButtonCaption.
    QString m_buttonCaption = kCopyCaption;
    QString m_caption = QStringLiteral("Quillet");
    bool m_controlsEnabled = true;
};

}  // namespace quillet
