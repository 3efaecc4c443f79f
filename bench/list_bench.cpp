// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// `quillet-cli list --tsv` of a generated iPod (10 000, 40 000, 100 000 and 500 000 tracks, 16 to an
// album, about 5.5 albums to an artist; written once by libgpod and cached under the build
// folder), as a whole process whose output is read through a pipe, beside libgpod's read and
// print of the same iTunesDB (gpod_list). Target at 40 000 tracks: < 0.3x the anchor's time.
// The fastest runs and the ratios at every size are printed after the table.

#include "bench_report.h"
#include "process_run.h"
#include "support/gpod_fixture.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

std::map<std::pair<std::string, int>, double> g_fastest;  // (program, tracks) -> seconds

void listProcess(benchmark::State& state, const std::string& program, const std::vector<std::string>& options)
{
    const int tracks = static_cast<int>(state.range(0));
    QString error;
    const QString root = quillet::test::cachedGpodLibrary(quillet::test::GpodFormat::ITunesDB, tracks, tracks / 16,
                                                          tracks * 9 / 800, &error);
    if (root.isEmpty()) {
        state.SkipWithError(("no fixture: " + error.toStdString()).c_str());
        return;
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(root.toStdString());
    double& fastest = g_fastest[{program, tracks}];
    std::size_t lines = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const quillet::bench::Run run = quillet::bench::runProcess(args);
        if (!run.ok) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        fastest = fastest == 0 ? run.seconds : std::min(fastest, run.seconds);
        lines = static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));
        bytes = run.out.size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (lines != static_cast<std::size_t>(tracks) + 1)
        state.SkipWithError("not one line a track");
}

const std::string kCli = QUILLET_BINARY_DIR "/app/quillet-cli/quillet-cli";
const std::string kGpod = QUILLET_BINARY_DIR "/bench/gpod_list";

void BM_QuilletCliListTsv(benchmark::State& state)
{
    listProcess(state, kCli, {"list", "--tsv"});
}

void BM_GpodReadAndPrint(benchmark::State& state)
{
    listProcess(state, kGpod, {});
}

#define QUILLET_RUNS(n) ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(n)
BENCHMARK(BM_QuilletCliListTsv)->Arg(10000)->Arg(40000)->Arg(100000)->Arg(500000) QUILLET_RUNS(10);
BENCHMARK(BM_GpodReadAndPrint)->Arg(10000)->Arg(40000)->Arg(100000) QUILLET_RUNS(10);
// libgpod's read of 500 000 tracks takes about ten minutes (it appends every track to a list it
// walks): one run.
BENCHMARK(BM_GpodReadAndPrint)->Arg(500000) QUILLET_RUNS(1);

}  // namespace

int main(int argc, char** argv)
{
    if (!quillet::bench::runBenchmarks(argc, argv))
        return 2;

    std::printf("\nquillet-cli list --tsv / libgpod read and print (fastest run):\n");
    bool met = true;
    for (const int tracks : {10000, 40000, 100000, 500000}) {
        const double cli = g_fastest[{kCli, tracks}];
        const double gpod = g_fastest[{kGpod, tracks}];
        if (cli == 0 || gpod == 0) {
            std::printf("  %6d tracks: not measured\n", tracks);
            continue;
        }
        const double ratio = cli / gpod;
        std::printf("  %6d tracks: %.1f ms / %.1f ms = %.3fx", tracks, cli * 1000, gpod * 1000, ratio);
        if (tracks == 40000) {
            std::printf("  (target < 0.3x: %s)", ratio < 0.3 ? "met" : "MISSED");
            met = ratio < 0.3;
        }
        std::printf("\n");
    }
    return met ? 0 : 1;
}
