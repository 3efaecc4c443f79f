// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The first iTunesDB load in a fresh process, beside libgpod's first parse in a fresh process:
// each run starts a program that loads the iPod once and reports the time of that load alone
// (first_load: LoadITunesDB; gpod_parse: itdb_parse), so that the heap, the reader's arenas and
// the strings all start from pages the process has never touched, as they do when the window or
// quillet-cli starts. (library_load_bench loads again and again in one process, where the pages
// freed by the last load are there for the next.)
// The generated libraries are those of library_load_bench (16 tracks to an album, 9 artists to
// 800 tracks, 50 playlists of 200 tracks) at 10 000, 40 000, 100 000 and 500 000 tracks, written
// once and cached under the build folder: by libgpod up to 100 000 tracks, the 500 000-track one
// by our own writer in libgpod's layout (libgpod's writer, whose time grows with the square of
// the tracks, takes well over half an hour for it). Both databases are put in the page cache as
// a read from the iPod leaves them before the runs. libgpod's parse of 500 000 tracks takes
// minutes (it appends each track to a list it walks from the front), so it runs once.
// Target at 40 000 tracks: the median first load <= 0.1x libgpod's median first parse. The
// medians, the ratios and the page faults of each load are printed after the table.

#include "bench_report.h"
#include "page_cache.h"
#include "process_run.h"
#include "support/gpod_fixture.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSizes[] = {10000, 40000, 100000, 500000};
constexpr int kTargetSize = 40000;
constexpr double kTarget = 0.1;

struct Sample {
    double seconds = 0;
    long minorFaults = 0;
};
std::map<std::pair<std::string, int>, std::vector<Sample>> g_samples;  // (program, tracks)

QString fixture(int tracks)
{
    static std::map<int, QString> roots;
    if (const auto found = roots.find(tracks); found != roots.end())
        return found->second;
    QString error;
    const QString root = quillet::test::cachedGpodLibraryWithPlaylists(quillet::test::GpodFormat::ITunesDB, tracks,
                                                                       tracks / 16, tracks * 9 / 800, 50, 200, &error);
    if (root.isEmpty())
        std::fprintf(stderr, "first_load_bench: no %d-track library: %s\n", tracks, error.toUtf8().constData());
    else
        quillet::bench::settleInPageCache(root);
    return roots[tracks] = root;
}

void firstLoad(benchmark::State& state, const std::string& program)
{
    const int tracks = static_cast<int>(state.range(0));
    const QString root = fixture(tracks);
    if (root.isEmpty()) {
        state.SkipWithError("the generated library could not be written");
        return;
    }
    const std::string path = QUILLET_BINARY_DIR "/bench/" + program;
    std::vector<Sample>& samples = g_samples[{program, tracks}];
    long minorFaults = 0;
    for (auto _ : state) {
        const quillet::bench::Run run = quillet::bench::runProcess({path, root.toStdString()});
        int read = 0;
        Sample sample;
        long majorFaults = 0;
        if (!run.ok
            || std::sscanf(run.out.c_str(), "%d %lf %ld %ld", &read, &sample.seconds, &sample.minorFaults, &majorFaults)
                   != 4
            || read != tracks) {
            state.SkipWithError((program + " did not load every track").c_str());
            return;
        }
        state.SetIterationTime(sample.seconds);
        samples.push_back(sample);
        minorFaults = sample.minorFaults;
    }
    state.counters["minor_faults"] = static_cast<double>(minorFaults);
}

void BM_FirstLoad(benchmark::State& state)
{
    firstLoad(state, "first_load");
}

void BM_GpodFirstParse(benchmark::State& state)
{
    firstLoad(state, "gpod_parse");
}

// Fewer runs of the largest library: libgpod takes about ten minutes over it (it appends every
// track to a list it walks).
#define QUILLET_RUNS(n) ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(n)
BENCHMARK(BM_FirstLoad)->Arg(10000)->Arg(40000)->Arg(100000) QUILLET_RUNS(15);
BENCHMARK(BM_FirstLoad)->Arg(500000) QUILLET_RUNS(7);
BENCHMARK(BM_GpodFirstParse)->Arg(10000)->Arg(40000)->Arg(100000) QUILLET_RUNS(15);
BENCHMARK(BM_GpodFirstParse)->Arg(500000) QUILLET_RUNS(1);

/// The median run: its time, and its page faults.
Sample median(std::vector<Sample> samples)
{
    return quillet::bench::median(std::move(samples),
                                  [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
}

}  // namespace

int main(int argc, char** argv)
{
    if (!quillet::bench::runBenchmarks(argc, argv))
        return 2;

    std::printf("\nfirst iTunesDB load in a fresh process / libgpod's first parse in a fresh process "
                "(median run; minor page faults of the load):\n");
    bool met = true;
    for (const int tracks : kSizes) {
        const auto ours = g_samples.find({"first_load", tracks});
        const auto gpod = g_samples.find({"gpod_parse", tracks});
        if (ours == g_samples.end() || gpod == g_samples.end() || ours->second.empty() || gpod->second.empty()) {
            std::printf("  %6d tracks: not measured\n", tracks);
            continue;
        }
        const Sample a = median(ours->second);
        const Sample b = median(gpod->second);
        const double ratio = a.seconds / b.seconds;
        std::printf("  %6d tracks: %7.1f ms / %7.1f ms = %.3fx; faults %ld / %ld", tracks, a.seconds * 1000,
                    b.seconds * 1000, ratio, a.minorFaults, b.minorFaults);
        if (tracks == kTargetSize) {
            const bool targetMet = ratio <= kTarget;
            std::printf("  (target <= %.1fx: %s)", kTarget, targetMet ? "met" : "MISSED");
            met = targetMet;
        }
        std::printf("\n");
    }
    return met ? 0 : 1;
}
