// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QComboBox>

#include <functional>

namespace quillet {

/// Combo1: a drop-down list that asks to be rescanned just before its list pops up.
class DeviceComboBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    void showPopup() override;
};

}  // namespace quillet
