// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window's start, as whole processes on the offscreen platform, beside a plain Qt program
// doing the same fill (window_start_anchor: the same rows from a text file, three check-box
// lists sorted by the locale and filled with one reset each). Each run starts a process and waits until its
// three lists are filled and painted (window_start: Form1 on the iPod, as `quillet --device`).
// The generated libraries (10 000, 40 000, 100 000 and 500 000 tracks, 16 to an album, about 5.5 albums
// to an artist) are written once by libgpod and cached under the build folder.
// Targets at 40 000 tracks: the window's time < 1.3x the anchor's and its peak resident memory
// < 1.3x the anchor's. The figures (fastest run, largest peak) and the ratios at every size are
// printed after the table.

#include "process_run.h"
#include "support/gpod_fixture.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

struct Figures {
    double fastest = 0;
    long peakKiB = 0;
};
std::map<std::pair<std::string, int>, Figures> g_figures;  // (program, tracks)

void startProcess(benchmark::State& state, const std::string& program)
{
    const int tracks = static_cast<int>(state.range(0));
    QString error;
    const QString root = quillet::test::cachedGpodLibrary(quillet::test::GpodFormat::ITunesDB, tracks, tracks / 16,
                                                          tracks * 9 / 800, &error);
    if (root.isEmpty()) {
        state.SkipWithError(("no fixture: " + error.toStdString()).c_str());
        return;
    }
    QString input = root;
    if (program == "window_start_anchor") {
        // The anchor's rows, written once beside the library.
        input = root + QStringLiteral(".rows");
        if (!QFile::exists(input)) {
            QByteArray rows;
            for (const quillet::test::GpodTrack& t :
                 quillet::test::generatedGpodLibrary(tracks, tracks / 16, tracks * 9 / 800))
                rows += t.artist.toUtf8() + '\t' + t.album.toUtf8() + '\t' + t.title.toUtf8() + '\n';
            QSaveFile file(input);
            if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size() || !file.commit()) {
                state.SkipWithError("cannot write the anchor's rows");
                return;
            }
        }
    }
    const std::string path = QUILLET_BINARY_DIR "/bench/" + program;
    Figures& f = g_figures[{program, tracks}];
    std::string out;
    for (auto _ : state) {
        const quillet::bench::Run run = quillet::bench::runProcess({path, input.toStdString()});
        if (!run.ok) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        f.fastest = f.fastest == 0 ? run.seconds : std::min(f.fastest, run.seconds);
        // The child's own high-water mark (see peakResidentKiB): the rusage of a spawned child
        // carries the parent's.
        int artists = 0, albums = 0, songs = 0;
        long peakKiB = 0;
        std::sscanf(run.out.c_str(), "%d %d %d %ld", &artists, &albums, &songs, &peakKiB);
        f.peakKiB = std::max(f.peakKiB, peakKiB);
        out = run.out;
    }
    int artists = 0, albums = 0, songs = 0;
    std::sscanf(out.c_str(), "%d %d %d", &artists, &albums, &songs);
    state.counters["songs"] = songs;
    state.counters["artists"] = artists;
    state.counters["albums"] = albums;
    state.counters["peak_MiB"] = static_cast<double>(f.peakKiB) / 1024.0;
    if (songs != tracks)
        state.SkipWithError("the song list is not the whole library");
}

void BM_WindowStart(benchmark::State& state)
{
    startProcess(state, "window_start");
}

void BM_AnchorStart(benchmark::State& state)
{
    startProcess(state, "window_start_anchor");
}

#define QUILLET_SIZES                                                                                                  \
    ->Arg(10000)->Arg(40000)->Arg(100000)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8)
BENCHMARK(BM_WindowStart) QUILLET_SIZES;
BENCHMARK(BM_AnchorStart) QUILLET_SIZES;

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "en_US.UTF-8", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nwindow start / anchor start (fastest run; peak resident memory):\n");
    bool met = true;
    for (const int tracks : {10000, 40000, 100000, 500000}) {
        const auto w = g_figures.find({"window_start", tracks});
        const auto a = g_figures.find({"window_start_anchor", tracks});
        if (w == g_figures.end() || a == g_figures.end() || w->second.fastest == 0 || a->second.fastest == 0) {
            std::printf("  %6d tracks: not measured\n", tracks);
            continue;
        }
        const double time = w->second.fastest / a->second.fastest;
        const double memory = static_cast<double>(w->second.peakKiB) / static_cast<double>(a->second.peakKiB);
        std::printf("  %6d tracks: %.1f ms / %.1f ms = %.2fx; %.1f MiB / %.1f MiB = %.2fx", tracks,
                    w->second.fastest * 1000, a->second.fastest * 1000, time,
                    static_cast<double>(w->second.peakKiB) / 1024.0, static_cast<double>(a->second.peakKiB) / 1024.0,
                    memory);
        if (tracks == 40000) {
            const bool timeMet = time < 1.3;
            const bool memoryMet = memory < 1.3;
            std::printf("  (targets < 1.3x: time %s, memory %s)", timeMet ? "met" : "MISSED",
                        memoryMet ? "met" : "MISSED");
            met = met && timeMet && memoryMet;
        }
        std::printf("\n");
    }
    return met ? 0 : 1;
}
