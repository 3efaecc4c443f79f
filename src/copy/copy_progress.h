// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet {

/// A monotonic clock in milliseconds, read by a run's progress; tests give one they move.
class CopyClock {
  public:
    virtual ~CopyClock() = default;
    virtual qint64 nowMs() const = 0;
};

/// The clock of the running program (QElapsedTimer's monotonic clock).
class SteadyCopyClock : public CopyClock {
  public:
    qint64 nowMs() const override;
};

/// The bytes, speed and time left of one copy run, for its status line: "12.3 MB of 45.6 MB,
/// 8.1 MB/s, 4 s left". Made when the run starts; the speed is the average since then, which
/// settles after the first seconds, so speed and time left are only given after kSettleMs.
/// Owned by the run; the clock outlives it.
class CopyProgress {
  public:
    static constexpr qint64 kSettleMs = 3000;

    CopyProgress(const CopyClock& clock, double totalBytes);

    /// Bytes per second with `doneBytes` done; none in the first seconds or before any byte.
    std::optional<double> bytesPerSecond(double doneBytes) const;
    /// Whole seconds left at that speed, rounded up; none when there is no speed yet.
    std::optional<qint64> secondsLeft(double doneBytes) const;
    /// "DONE of TOTAL" and, once there is a speed, ", SPEED/s, TIME left".
    QString details(double doneBytes) const;

  private:
    const CopyClock& m_clock;
    double m_total;
    qint64 m_startMs;
};

/// "4 s", "2 min 5 s", "1 h 02 min": the time left of a run, to the second below an hour.
QString timeLeftText(qint64 seconds);

}  // namespace quillet
