// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// The plain controls held in memory: buttons and frames that only remember whether they are
/// enabled, and the full-name label and mouse pointer, which show nothing without a window.

#include "browser/browser_ports.h"

#include <QString>

namespace quillet {

class HeadlessButton : public ButtonPort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setDefault(bool) override {}

  private:
    bool m_enabled = true;
};

class HeadlessFrame : public EnableablePort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

  private:
    bool m_enabled = true;
};

/// Wide enough for any name: nothing is ever cut short.
class HeadlessFullNameLabel : public FullNameLabelPort {
  public:
    void setCaption(const QString&) override {}
    void setToolTip(const QString&) override {}
    int width() const override { return 1 << 20; }
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()); }
};

class HeadlessMousePointer : public MousePointerPort {
  public:
    void setBusy(bool) override {}
};

}  // namespace quillet
