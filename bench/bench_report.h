// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

// What the benchmark programs share around their tables: running the registered benchmarks, the
// median of a set of runs, and a reporter that keeps each benchmark's time for the ratios
// printed after the table.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillet::bench {

/// Runs the benchmarks registered so far, as a benchmark program's main does, and shuts the
/// library down after them. False (the argument already named on standard error) when the
/// command line holds an argument that neither the library nor the program took.
inline bool runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

/// The middle one of `values` in the order `less` gives (the upper middle of an even count).
/// `values` must not be empty.
template <class T, class Less = std::less<>> T median(std::vector<T> values, Less less = {})
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end(), less);
    return *middle;
}

/// The console table, plus each benchmark's time for the ratios printed after it: its fastest
/// repetition (the least disturbed by other work on the machine), or the median when only
/// aggregates are reported.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    /// How a ratio meets its target: below it, or at most it.
    enum class Bound { Below, AtMost };

    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    m_median[name] = time;
                continue;
            }
            auto [it, inserted] = m_fastest.emplace(name, time);
            if (!inserted && time < it->second)
                it->second = time;
        }
    }

    /// Prints "a / b = r (target < t: met)"; false when the target is missed (a pair left out by
    /// --benchmark_filter is only mentioned).
    bool printRatio(const std::string& a, const std::string& b, double target, Bound bound = Bound::Below) const
    {
        const double ta = timeOf(a);
        const double tb = timeOf(b);
        if (ta <= 0 || tb <= 0) {
            std::printf("%s / %s: not measured\n", a.c_str(), b.c_str());
            return true;
        }
        const double ratio = ta / tb;
        const bool met = bound == Bound::Below ? ratio < target : ratio <= target;
        std::printf("%s / %s = %.3f (target %s %.1f: %s)\n", a.c_str(), b.c_str(), ratio,
                    bound == Bound::Below ? "<" : "<=", target, met ? "met" : "MISSED");
        return met;
    }

    /// "  N tracks: a ms / b ms = r", or that the row was not measured.
    void printGrowthRow(int tracks, const std::string& a, const std::string& b) const
    {
        const double ta = timeOf(a);
        const double tb = timeOf(b);
        if (ta <= 0 || tb <= 0) {
            std::printf("  %6d tracks: not measured\n", tracks);
            return;
        }
        std::printf("  %6d tracks: %7.1f ms / %7.1f ms = %.3f\n", tracks, ta, tb, ta / tb);
    }

  private:
    double timeOf(const std::string& name) const
    {
        if (const auto it = m_fastest.find(name); it != m_fastest.end())
            return it->second;
        if (const auto it = m_median.find(name); it != m_median.end())
            return it->second;
        return 0;
    }

    std::map<std::string, double> m_median;
    std::map<std::string, double> m_fastest;
};

}  // namespace quillet::bench
