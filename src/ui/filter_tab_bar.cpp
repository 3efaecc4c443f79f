// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/filter_tab_bar.h"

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

void FilterTabBar::mousePressEvent(QMouseEvent* event)
{
    if (tabAt(event->position().toPoint()) < 0) {
        event->ignore();
        return;
    }
    QTabBar::mousePressEvent(event);
}

}  // namespace quillet
