// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "device/device_ports.h"

class QWidget;

namespace quillet {

/// The main window as the chooser's AttentionPort: whether it is active, and its flash.
class AttentionAdapter : public AttentionPort {
  public:
    explicit AttentionAdapter(QWidget& window) : m_window(window) {}
    bool isActiveWindow() const override;
    void flash() override;

  private:
    QWidget& m_window;
};

}  // namespace quillet
