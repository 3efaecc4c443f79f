// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillet {

/// A check-box list held in memory, raising its notifications as the window's list does.
class HeadlessCheckList : public CheckListPort {
  public:
    // Only remembered: setChecked and setCurrentRow do not look at it, so a disabled list still
    // changes and notifies.
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck) override;
    void clear() override;
    void setRows(const QStringList& texts, const std::vector<bool>& ticks) override;
    int count() const override { return static_cast<int>(m_texts.size()); }
    // A row outside the list gives an empty string, as QStringList::value does.
    QString text(int row) const override { return m_texts.value(row); }
    bool checked(int row) const override;
    void setChecked(int row, bool ticked) override;
    void setCheckedFrom(int firstRow, bool ticked) override;
    int checkedCount() const override { return m_checkedCount; }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    void setVisible(bool visible) override { m_visible = visible; }
    void setFocus() override {}

    bool isVisible() const { return m_visible; }

  private:
    ClickHandler m_onClick;
    ItemCheckHandler m_onItemCheck;
    QStringList m_texts;
    // As long as m_texts after setRows and clear, which is what lets a check against count() guard
    // its indexing.
    std::vector<bool> m_ticks;
    // Equals the number of true entries in m_ticks; whatever changes a tick must adjust it too.
    int m_checkedCount = 0;
    // -1 when no row is current; setRows and clear return to it without calling m_onClick.
    int m_current = -1;
    bool m_enabled = true;
    bool m_visible = true;
};

}  // namespace quillet
