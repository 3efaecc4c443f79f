// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "headless/headless_search_controls.h"

namespace quillet {

// Stores a new tab, search text or focus state first and calls its handler afterwards, so the
// handler already reads the new value.
void HeadlessTabStrip::select(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_onClick)
        m_onClick();
}

void HeadlessSearchBox::setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus)
{
    m_onChange = std::move(onChange);
    m_onGotFocus = std::move(onGotFocus);
    m_onLostFocus = std::move(onLostFocus);
}

void HeadlessSearchBox::setText(const QString& text)
{
    // Writing back the same text raises no change, so a handler that does so cannot set off
    // another round.
    if (text == m_text)
        return;
    m_text = text;
    if (m_onChange)
        m_onChange();
}

void HeadlessSearchBox::setFocus()
{
    if (m_focused)
        return;
    m_focused = true;
    if (m_onGotFocus)
        m_onGotFocus();
}

}  // namespace quillet
