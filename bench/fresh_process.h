// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// What a benchmark's child process reports of one piece of its work: the wall time and the
// page faults of that work alone, measured inside the process, without its start and its exit.

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace quillet::bench {

/// The wall clock and the fault counters of this process when it was made.
class WorkMeter {
  public:
    WorkMeter() { read(m_start, m_minor, m_major); }

    /// Prints "SECONDS MINOR_FAULTS MAJOR_FAULTS" of the work since construction, after `prefix`.
    void print(const char* prefix) const
    {
        timespec now{};
        long minor = 0;
        long major = 0;
        read(now, minor, major);
        const double seconds = static_cast<double>(now.tv_sec - m_start.tv_sec)
                               + static_cast<double>(now.tv_nsec - m_start.tv_nsec) * 1e-9;
        std::printf("%s %.6f %ld %ld\n", prefix, seconds, minor - m_minor, major - m_major);
    }

  private:
    static void read(timespec& time, long& minor, long& major)
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        minor = usage.ru_minflt;
        major = usage.ru_majflt;
        ::clock_gettime(CLOCK_MONOTONIC, &time);
    }

    timespec m_start{};
    long m_minor = 0;
    long m_major = 0;
};

}  // namespace quillet::bench
