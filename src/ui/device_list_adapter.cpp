// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/device_list_adapter.h"

#include <QComboBox>

namespace quillet {

DeviceListAdapter::DeviceListAdapter(QComboBox& combo) : QObject(&combo), m_combo(combo)
{
    // The user's choice, also of the entry already selected. The program's own changes
    // raise the notification from the calls below.
    connect(&m_combo, &QComboBox::activated, this, [this](int) {
        if (m_onSelect)
            m_onSelect();
    });
}

void DeviceListAdapter::clear()
{
    const bool hadSelection = m_combo.currentIndex() >= 0;
    m_combo.clear();
    if (hadSelection && m_onSelect)
        m_onSelect();
}

void DeviceListAdapter::addEntry(const QString& text, const QString& root)
{
    const int before = m_combo.currentIndex();
    m_combo.addItem(text, root);
    if (m_combo.currentIndex() != before)  // QComboBox selects the first entry it is given
        m_combo.setCurrentIndex(before);
}

int DeviceListAdapter::count() const
{
    return m_combo.count();
}
QString DeviceListAdapter::entryText(int index) const
{
    return m_combo.itemText(index);
}
QString DeviceListAdapter::entryRoot(int index) const
{
    return m_combo.itemData(index).toString();
}
int DeviceListAdapter::currentIndex() const
{
    return m_combo.currentIndex();
}

void DeviceListAdapter::setCurrentIndex(int index)
{
    if (index == m_combo.currentIndex())
        return;
    m_combo.setCurrentIndex(index);
    if (m_onSelect)
        m_onSelect();
}

void DeviceListAdapter::repaintNow()
{
    m_combo.repaint();
}

}  // namespace quillet
