// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"

#include <QString>

namespace quillet {

/// The type filter's tab strip held in memory: "All Files", "Audio", "Video".
class HeadlessTabStrip : public TabStripPort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setNotifications(ClickHandler onClick) override { m_onClick = std::move(onClick); }
    QString selectedCaption() const override { return m_caption; }
    void selectFirstTab() override { select(QStringLiteral("All Files")); }
    /// Selects the tab with `caption`, as a click on it does.
    void select(const QString& caption);

  private:
    ClickHandler m_onClick;
    QString m_caption = QStringLiteral("All Files");
    bool m_enabled = true;
};

/// The search box held in memory.
class HeadlessSearchBox : public SearchBoxPort {
  public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus) override;
    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    void selectAll() override {}
    void setFocus() override;

  private:
    Handler m_onChange;
    Handler m_onGotFocus;
    Handler m_onLostFocus;
    QString m_text;
    bool m_enabled = true;
    bool m_focused = false;
};

}  // namespace quillet
