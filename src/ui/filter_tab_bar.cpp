// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/filter_tab_bar.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace quillet {

void FilterTabBar::paintEvent(QPaintEvent* event)
{
    const int tabsHeight = count() > 0 ? tabRect(0).height() : 0;
    if (height() > tabsHeight + 2) {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = QRect(0, tabsHeight - 1, width(), height() - tabsHeight + 1);
        frame.tabBarSize = QSize(count() > 0 ? tabRect(count() - 1).right() + 1 : 0, tabsHeight);
        frame.shape = QTabBar::RoundedNorth;
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    }
    QTabBar::paintEvent(event);
}

void FilterTabBar::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::EnabledChange) {
        QTabBar::changeEvent(event);
        return;
    }
    // Every search pass disables the strip and enables it again. Only the tabs look different;
    // the page's frame under the lists does not, and drawing it again over the whole window
    // costs a keystroke more than the filter does. So only the row of tabs is repainted, and the
    // state change is announced as QWidget announces it.
    update(0, 0, width(), count() > 0 ? tabRect(0).bottom() + 1 : height());
    QAccessible::State state;
    state.disabled = true;
    QAccessibleStateChangeEvent changed(this, state);
    QAccessible::updateAccessibility(&changed);
}

void FilterTabBar::mousePressEvent(QMouseEvent* event)
{
    if (tabAt(event->position().toPoint()) < 0) {
        event->ignore();
        return;
    }
    QTabBar::mousePressEvent(event);
}

}  // namespace quillet
