// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillet {

/// Seconds from 1904-01-01 to 1970-01-01.
inline constexpr qint64 kMacEpochToUnix = Q_INT64_C(2082844800);

/// Turns the iPod's dates into seconds since 1970-01-01 UTC. The iTunesDB and its Play Counts
/// count seconds from 1904-01-01 on the device's wall clock, whose time zone no field gives:
/// it is taken to be this computer's, with its summer time as it was at each date. The zone's
/// offsets are looked up once per load, so that converting a full iPod's dates costs nothing
/// worth measuring.
class DeviceClock {
  public:
    DeviceClock();

    /// The date `macSeconds` (seconds since 1904-01-01 on the wall clock) as seconds since
    /// 1970-01-01 UTC; nothing for 0, which the databases write for "never".
    std::optional<qint64> fromMacTime(quint32 macSeconds) const
    {
        if (macSeconds == 0)
            return std::nullopt;
        const qint64 wall = qint64{macSeconds} - kMacEpochToUnix;
        // The offset in force at the wall-clock time: guessed from the wall clock itself, then
        // taken again at the instant that guess gives (which settles it except inside a
        // change's hour).
        const int guess = offsetAt(wall);
        return wall - offsetAt(wall - guess);
    }

  private:
    int offsetAt(qint64 utcSeconds) const
    {
        if (utcSeconds >= m_lastFrom && utcSeconds < m_lastTo)
            return m_lastOffset;
        return lookUpOffset(utcSeconds);
    }
    int lookUpOffset(qint64 utcSeconds) const;

    struct Period {
        qint64 startUtc;
        int offset;  // seconds east of UTC
    };
    std::vector<Period> m_periods;  // the zone's offset changes, by start
    int m_offsetBefore = 0;         // the offset before the first change
    // The period the last look-up fell in: a library's dates mostly lie in a few periods, and
    // one comparison then replaces a search. A cache only, so a const clock may fill it; a
    // clock is therefore used by one thread at a time.
    mutable qint64 m_lastFrom = 0;
    mutable qint64 m_lastTo = 0;  // empty until the first look-up
    mutable int m_lastOffset = 0;
};

}  // namespace quillet
