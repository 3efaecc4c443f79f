// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QTabBar>

namespace quillet {

/// tbsFilter: a tab bar that, made taller than its tabs, draws the tab page's frame under them,
/// so the lists sit on a page of the strip.
class FilterTabBar : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Only the row of tabs takes the mouse; the page under them belongs to the lists.
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quillet
