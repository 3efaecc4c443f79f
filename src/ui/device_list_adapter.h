// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "device/device_ports.h"

#include <QObject>

#include <utility>

class QComboBox;

namespace quillet {

/// The iPod chooser Combo1 as the chooser's DeviceListPort: every entry keeps its iPod's root
/// beside its text, and the user's choices and the program's own changes raise the selection
/// notification. Owned by the window, a child of the combo box.
class DeviceListAdapter : public QObject, public DeviceListPort {
  public:
    explicit DeviceListAdapter(QComboBox& combo);
    void setNotifications(SelectHandler onSelect) override { m_onSelect = std::move(onSelect); }
    void clear() override;
    void addEntry(const QString& text, const QString& root) override;
    int count() const override;
    QString entryText(int index) const override;
    QString entryRoot(int index) const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    void repaintNow() override;

  private:
    QComboBox& m_combo;
    SelectHandler m_onSelect;
};

}  // namespace quillet
