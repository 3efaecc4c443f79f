// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The end point of a window start shared by window_start and its anchor: every list given has
// been painted at least once after its rows were filled.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>

#include <vector>

namespace quillet::bench {

/// Counts the paint events of the viewports it watches; a paint counts once its list has rows
/// (the window paints its empty lists before it loads the iPod).
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(const std::vector<QAbstractItemView*>& lists) : m_lists(lists)
    {
        for (QAbstractItemView* list : lists) {
            m_viewports.push_back(list->viewport());
            m_painted.push_back(false);
            list->viewport()->installEventFilter(this);
        }
    }

    /// Runs the event loop until every viewport has been painted; false after `timeoutMs`.
    bool waitUntilPainted(int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!allPainted()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (std::size_t i = 0; i < m_viewports.size(); ++i)
                if (m_viewports[i] == watched && m_lists[i]->model() && m_lists[i]->model()->rowCount() > 0)
                    m_painted[i] = true;
        }
        return false;
    }

  private:
    bool allPainted() const
    {
        for (const bool painted : m_painted)
            if (!painted)
                return false;
        return true;
    }

    std::vector<QAbstractItemView*> m_lists;
    std::vector<QObject*> m_viewports;
    std::vector<bool> m_painted;
};

/// The process's peak resident memory so far (VmHWM), in KiB; 0 when unknown. Read by the
/// process itself: the rusage a parent gets from wait4 is no use here, because a child made by
/// posix_spawn (vfork) keeps the parent's high-water mark through its exec, and the benchmark
/// that starts it holds a whole generated library.
inline long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

}  // namespace quillet::bench
