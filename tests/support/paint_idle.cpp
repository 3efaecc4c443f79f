// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/paint_idle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace quillet::test {
namespace {

/// Notes whether any object of the application was sent a paint event.
class PaintSeen : public QObject {
  public:
    PaintSeen() { QCoreApplication::instance()->installEventFilter(this); }
    bool seen = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

void runUntilNothingPaints(int maxPasses)
{
    PaintSeen paint;
    for (int pass = 0; pass < maxPasses; ++pass) {
        paint.seen = false;
        QCoreApplication::processEvents();
        if (!paint.seen)
            return;
    }
}

}  // namespace quillet::test
