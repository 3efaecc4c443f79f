// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/attention_adapter.h"

#include <QApplication>

namespace quillet {

bool AttentionAdapter::isActiveWindow() const
{
    return QApplication::activeWindow() == &m_window;
}
void AttentionAdapter::flash()
{
    QApplication::alert(&m_window);
}

}  // namespace quillet
