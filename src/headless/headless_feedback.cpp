// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "headless/headless_feedback.h"

namespace quillet {

void HeadlessStatusLine::setText(const QString& text)
{
    m_text = text;
    if (onText)
        onText(text);
}

void HeadlessProgressBar::setValue(float value)
{
    m_value = value;
    if (onValue)
        onValue(value, m_maximum);
}

}  // namespace quillet
