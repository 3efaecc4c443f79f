// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/destination_box_adapter.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace quillet {

// Reads and drives one line edit, keeping no copy of its text, and gives two widths in the same
// pixel units, so a caller can compare a text with the box.
QString DestinationBoxAdapter::text() const
{
    return m_box.text();
}
void DestinationBoxAdapter::setText(const QString& text)
{
    m_box.setText(text);
}
void DestinationBoxAdapter::setFocus()
{
    m_box.setFocus(Qt::OtherFocusReason);
}
void DestinationBoxAdapter::selectAll()
{
    m_box.selectAll();
}

int DestinationBoxAdapter::textWidth(const QString& text) const
{
    // Measured in the font the box has at this call.
    return QFontMetrics(m_box.font()).horizontalAdvance(text);
}

int DestinationBoxAdapter::boxWidth() const
{
    return m_box.width();
}
void DestinationBoxAdapter::setToolTip(const QString& text)
{
    m_box.setToolTip(text);
}

}  // namespace quillet
