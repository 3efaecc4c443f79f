// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What a search pass repaints. Every pass disables the type strip and enables it again; the
// strip is as tall as the page the three lists lie on, and drawing that page's frame over the
// whole window for each keystroke costs more than the filter itself.

#include "window_fixture.h"

#include "support/paint_idle.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTabBar>

namespace quillet::test {
namespace {

/// Collects the regions painted in one widget.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QObject* watched) { watched->installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class SearchRepaintTest : public WindowTest {};

TEST_F(SearchRepaintTest, TheTypeStripTurnedOffAndOnRepaintsOnlyItsRowOfTabs)
{
    plugSmallIPod();
    Form1& w = start();
    ASSERT_GT(w.lstSongs->model()->rowCount(), 1);
    runUntilNothingPaints();
    const int tabsHeight = w.tbsFilter->tabRect(0).bottom() + 1;
    ASSERT_GT(w.tbsFilter->height(), 2 * tabsHeight) << "the strip holds the lists' page";

    for (const bool enabled : {false, true}) {
        PaintWatch strip(w.tbsFilter);
        w.tbsFilter->setEnabled(enabled);
        runUntilNothingPaints();
        EXPECT_FALSE(strip.painted.isEmpty()) << "the tabs show the new state";
        EXPECT_LE(strip.painted.boundingRect().bottom() + 1, tabsHeight) << "enabled " << enabled;
    }
}

}  // namespace
}  // namespace quillet::test
