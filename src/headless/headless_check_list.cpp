// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "headless/headless_check_list.h"

#include <algorithm>

namespace quillet {

// Keeps the texts, the ticks, their running count and the current row in step, and calls a handler
// only when a single tick or the current row really changes. Replacing or emptying the whole list
// calls neither handler, while ticking a range reports row by row.
void HeadlessCheckList::setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck)
{
    m_onClick = std::move(onClick);
    m_onItemCheck = std::move(onItemCheck);
}

void HeadlessCheckList::clear()
{
    m_texts.clear();
    m_ticks.clear();
    m_checkedCount = 0;
    m_current = -1;
}

void HeadlessCheckList::setRows(const QStringList& texts, const std::vector<bool>& ticks)
{
    m_texts = texts;
    m_ticks = ticks;
    // Three texts with one tick given become that tick and two false, so a row below count()
    // always has a tick to index.
    m_ticks.resize(static_cast<size_t>(texts.size()), false);
    m_checkedCount = 0;
    for (const bool tick : m_ticks)
        m_checkedCount += tick ? 1 : 0;
    m_current = -1;
}

bool HeadlessCheckList::checked(int row) const
{
    return row >= 0 && row < count() && m_ticks[static_cast<size_t>(row)];
}

void HeadlessCheckList::setChecked(int row, bool ticked)
{
    // An unchanged tick must stop here, or the count below would move twice for one row.
    if (row < 0 || row >= count() || m_ticks[static_cast<size_t>(row)] == ticked)
        return;
    m_ticks[static_cast<size_t>(row)] = ticked;
    m_checkedCount += ticked ? 1 : -1;
    if (m_onItemCheck)
        m_onItemCheck(row);
}

void HeadlessCheckList::setCheckedFrom(int firstRow, bool ticked)
{
    for (int row = std::max(firstRow, 0); row < count(); ++row)
        setChecked(row, ticked);
}

void HeadlessCheckList::setCurrentRow(int row)
{
    // -1 is let through and means no current row.
    if (row < -1 || row >= count() || row == m_current)
        return;
    m_current = row;
    if (m_onClick)
        m_onClick();
}

}  // namespace quillet
