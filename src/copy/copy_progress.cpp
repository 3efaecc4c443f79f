// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "copy/copy_progress.h"

#include "browser/browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace quillet {

qint64 SteadyCopyClock::nowMs() const
{
    // One timer for the process: its start is an arbitrary origin, only differences are read.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

// The average counts from here, so time the run later spends in message boxes or waiting for the
// iPod lowers it too.
CopyProgress::CopyProgress(const CopyClock& clock, double totalBytes)
    : m_clock(clock), m_total(totalBytes), m_startMs(clock.nowMs())
{
}

std::optional<double> CopyProgress::bytesPerSecond(double doneBytes) const
{
    const qint64 elapsed = m_clock.nowMs() - m_startMs;
    // Past this check elapsed is at least 3000 and the speed above zero, so neither the division
    // below nor the one in secondsLeft can divide by zero.
    if (elapsed < kSettleMs || doneBytes <= 0)
        return std::nullopt;
    return doneBytes * 1000.0 / static_cast<double>(elapsed);
}

std::optional<qint64> CopyProgress::secondsLeft(double doneBytes) const
{
    const std::optional<double> speed = bytesPerSecond(doneBytes);
    if (!speed)
        return std::nullopt;
    // The total comes from the library's sizes while a chunked copy reports real bytes, so done
    // can pass the total; the time left then stays at 0.
    const double left = std::max(0.0, m_total - doneBytes);
    return static_cast<qint64>(std::ceil(left / *speed));
}

QString CopyProgress::details(double doneBytes) const
{
    // The sizes as the selection summary writes them, so that the two lines read alike.
    const QString done = Browser::GetSizeInText(doneBytes);
    const QString total = Browser::GetSizeInText(m_total);
    // secondsLeft reads the clock again, but time only moves forward, so once there is a speed
    // here it has a value too.
    if (const std::optional<double> speed = bytesPerSecond(doneBytes))
        return QCoreApplication::translate("CopyProgress", "%1 of %2, %3/s, %4 left")
            .arg(done, total, Browser::GetSizeInText(*speed), timeLeftText(*secondsLeft(doneBytes)));
    return QCoreApplication::translate("CopyProgress", "%1 of %2").arg(done, total);
}

QString timeLeftText(qint64 seconds)
{
    if (seconds < 60)
        return QCoreApplication::translate("CopyProgress", "%1 s").arg(seconds);
    if (seconds < 3600)
        return QCoreApplication::translate("CopyProgress", "%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    // Seconds are dropped and minutes padded to two digits: 3725 gives 3725 / 3600 = 1 and 125 /
    // 60 = 2, so "1 h 02 min".
    return QCoreApplication::translate("CopyProgress", "%1 h %2 min")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace quillet
