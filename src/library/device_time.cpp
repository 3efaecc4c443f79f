// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/device_time.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace quillet {

DeviceClock::DeviceClock()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_offsetBefore = zone.isValid() ? zone.offsetFromUtc(now) : 0;
    if (!zone.isValid() || !zone.hasTransitions())
        return;
    // The dates a 32-bit count from 1904 can hold.
    const QDateTime from(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2041, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QTimeZone::OffsetData& change : zone.transitions(from, to))
        m_periods.push_back({change.atUtc.toSecsSinceEpoch(), change.offsetFromUtc});
    if (!m_periods.empty())
        m_offsetBefore = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(m_periods.front().startUtc - 1, Qt::UTC));
}

int DeviceClock::lookUpOffset(qint64 utcSeconds) const
{
    const auto after = std::upper_bound(m_periods.begin(), m_periods.end(), utcSeconds,
                                        [](qint64 t, const Period& p) { return t < p.startUtc; });
    m_lastFrom = after == m_periods.begin() ? std::numeric_limits<qint64>::min() : std::prev(after)->startUtc;
    m_lastTo = after == m_periods.end() ? std::numeric_limits<qint64>::max() : after->startUtc;
    m_lastOffset = after == m_periods.begin() ? m_offsetBefore : std::prev(after)->offset;
    return m_lastOffset;
}

}  // namespace quillet
