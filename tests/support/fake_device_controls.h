// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Recording fakes of the iPod chooser's ports (device/device_ports.h). The chooser raises its
// selection notification from inside the call that changed the selection, as the window's
// adapter over QComboBox does, so the Scanning guard is exercised as in the window.

#include "device/device_ports.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quillet::test {

class FakeDeviceList : public DeviceListPort {
  public:
    void setNotifications(SelectHandler onSelect) override { m_onSelect = std::move(onSelect); }

    void clear() override
    {
        const bool hadSelection = m_current >= 0;
        m_entries.clear();
        m_current = -1;
        if (hadSelection)
            raise();
    }
    void addEntry(const QString& text, const QString& root) override { m_entries.push_back({text, root}); }
    int count() const override { return static_cast<int>(m_entries.size()); }
    QString entryText(int index) const override { return entry(index).first; }
    QString entryRoot(int index) const override { return entry(index).second; }
    int currentIndex() const override { return m_current; }
    void setCurrentIndex(int index) override
    {
        if (index < -1 || index >= count()) {
            ADD_FAILURE() << "Combo1: no entry " << index << " among " << count();
            return;
        }
        if (index == m_current)
            return;
        m_current = index;
        raise();
    }
    void repaintNow() override { ++repaints; }

    /// The user picks entry `index` from the open list: the notification comes even when it
    /// was already selected.
    void userChoose(int index)
    {
        ASSERT_TRUE(index >= 0 && index < count()) << "no entry " << index;
        m_current = index;
        raise();
    }

    /// The shown text: the selected entry's, empty when none.
    QString shownText() const { return m_current >= 0 ? entryText(m_current) : QString(); }
    QStringList texts() const
    {
        QStringList result;
        for (const auto& e : m_entries)
            result << e.first;
        return result;
    }

    int selectionsRaised = 0;
    int repaints = 0;

  private:
    const std::pair<QString, QString>& entry(int index) const
    {
        static const std::pair<QString, QString> none;
        if (index < 0 || index >= count()) {
            ADD_FAILURE() << "Combo1: no entry " << index;
            return none;
        }
        return m_entries[static_cast<size_t>(index)];
    }
    void raise()
    {
        ++selectionsRaised;
        if (m_onSelect)
            m_onSelect();
    }

    std::vector<std::pair<QString, QString>> m_entries;
    int m_current = -1;
    SelectHandler m_onSelect;
};

class FakeTimer : public EnableablePort {
  public:
    void setEnabled(bool enabled) override
    {
        m_enabled = enabled;
        history.push_back(enabled);
    }
    bool isEnabled() const override { return m_enabled; }
    std::vector<bool> history;

  private:
    bool m_enabled = false;  // the timer starts disabled
};

class FakeAttention : public AttentionPort {
  public:
    bool isActiveWindow() const override { return active; }
    void flash() override { ++flashes; }
    bool active = true;
    int flashes = 0;
};

/// The chooser's own controls of one main window, and the port bundle over them.
struct FakeDeviceWindow {
    FakeDeviceList Combo1;
    FakeTimer timScan;
    FakeAttention window;

    DeviceControls controls() { return DeviceControls{Combo1, timScan, window}; }
};

}  // namespace quillet::test
