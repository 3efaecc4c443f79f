// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"

class QTimer;

namespace quillet {

/// The rescan timer timScan as an EnableablePort: enabled means running. The window owns the
/// timer.
class TimerAdapter : public EnableablePort {
  public:
    explicit TimerAdapter(QTimer& timer) : m_timer(timer) {}
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  private:
    QTimer& m_timer;
};

}  // namespace quillet
