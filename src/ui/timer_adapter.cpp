// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/timer_adapter.h"

#include <QTimer>

namespace quillet {

void TimerAdapter::setEnabled(bool enabled)
{
    if (enabled && !m_timer.isActive())
        m_timer.start();
    else if (!enabled)
        m_timer.stop();
}

bool TimerAdapter::isEnabled() const
{
    return m_timer.isActive();
}

}  // namespace quillet
