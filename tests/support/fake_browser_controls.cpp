// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/fake_browser_controls.h"

#include <stdexcept>

namespace quillet::test {

void FakeCheckList::setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck)
{
    m_onClick = std::move(onClick);
    m_onItemCheck = std::move(onItemCheck);
}

void FakeCheckList::checkRow(int row) const
{
    if (row < 0 || row >= count())
        throw std::out_of_range("FakeCheckList: no row " + std::to_string(row));
}

void FakeCheckList::clear()
{
    m_texts.clear();
    m_ticks.clear();
    m_checkedCount = 0;
    m_current = -1;
}

void FakeCheckList::setRows(const QStringList& texts, const std::vector<bool>& ticks)
{
    if (!m_texts.isEmpty())
        throw std::logic_error("FakeCheckList: setRows on a list that is not empty");
    if (static_cast<std::size_t>(texts.size()) != ticks.size())
        throw std::invalid_argument("FakeCheckList: texts and ticks differ in length");
    m_texts = texts;
    m_ticks = ticks;
    m_checkedCount = 0;
    for (bool t : ticks)
        m_checkedCount += t ? 1 : 0;
    ++fills;
}

QString FakeCheckList::text(int row) const
{
    checkRow(row);
    return m_texts[row];
}

bool FakeCheckList::checked(int row) const
{
    checkRow(row);
    return m_ticks[static_cast<std::size_t>(row)];
}

void FakeCheckList::setChecked(int row, bool ticked)
{
    checkRow(row);
    const auto r = static_cast<std::size_t>(row);
    if (m_ticks[r] == ticked)
        return;
    m_ticks[r] = ticked;
    m_checkedCount += ticked ? 1 : -1;
    ++itemChecksRaised;
    if (m_onItemCheck)
        m_onItemCheck(row);
}

void FakeCheckList::setCheckedFrom(int firstRow, bool ticked)
{
    for (int row = firstRow; row < count(); ++row)
        setChecked(row, ticked);
}

void FakeCheckList::setCurrentRow(int row)
{
    checkRow(row);
    if (row == m_current)
        return;
    m_current = row;
    ++clicksRaised;
    if (m_onClick)
        m_onClick();
}

void FakeCheckList::setVisible(bool visible)
{
    if (!visible)
        ++hides;
    m_visible = visible;
}

void FakeCheckList::userTick(int row)
{
    setCurrentRow(row);
    setChecked(row, !checked(row));
}

void FakeTabStrip::select(qsizetype index)
{
    if (index == m_index)
        return;
    m_index = index;
    if (m_onClick)
        m_onClick();
}

void FakeTabStrip::userSelect(const QString& caption)
{
    const qsizetype index = m_captions.indexOf(caption);
    if (index < 0)
        throw std::invalid_argument("FakeTabStrip: no such tab");
    select(index);
}

void FakeTabStrip::userReselect()
{
    if (m_onClick)
        m_onClick();
}

void FakeSearchBox::setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus)
{
    m_onChange = std::move(onChange);
    m_onGotFocus = std::move(onGotFocus);
    m_onLostFocus = std::move(onLostFocus);
}

void FakeSearchBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_onChange)
        m_onChange();
}

void FakeSearchBox::setFocus()
{
    ++focusRequests;
    if (focused)
        return;
    focused = true;
    if (m_onGotFocus)
        m_onGotFocus();
}

void FakeSearchBox::blur()
{
    if (!focused)
        return;
    focused = false;
    if (m_onLostFocus)
        m_onLostFocus();
}

}  // namespace quillet::test
