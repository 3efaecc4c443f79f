// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The browser's hot paths on generated libraries of 10 000 to 500 000 tracks (about 3000 albums
// and 500 artists at 40 000), over the recording fakes of the window controls, so that the
// figures are the browser's own work (the window's search keystroke without its painting).

#include "browser/browser.h"
#include "support/fake_browser_controls.h"
#include "support/library_builder.h"

#include <QLocale>

#include <benchmark/benchmark.h>

#include <memory>

namespace quillet::test {
namespace {

// A loaded browser: both All rows current, the whole-library song list cached.
struct Loaded {
    explicit Loaded(int tracks)
        : lib(makeGeneratedLibrary(tracks)), browser(lib, w.controls(), QLocale(QStringLiteral("en_US")))
    {
        browser.resetForLoad();
        browser.showLoadedLibrary();
    }
    FakeBrowserWindow w;
    Library lib;
    Browser browser;
};

// One letter pair that about a third of the generated tracks match through their artist, album
// or title.
const QString kThirdOfTheLibrary = QStringLiteral("li");

void setSizeCounters(benchmark::State& state, const Loaded& l)
{
    state.counters["tracks"] = static_cast<double>(l.lib.TrackCount);
    state.counters["albums"] = static_cast<double>(l.w.lstAlbums.count() - 1);
    state.counters["artists"] = static_cast<double>(l.w.lstArtists.count() - 1);
}

void BM_BuildArtistList(benchmark::State& state)
{
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state) {
        state.PauseTiming();
        l.w.lstArtists.clear();
        state.ResumeTiming();
        l.browser.BuildArtistList();
        l.browser.FillArtistList();
    }
}

void BM_FirstShowAfterStart(benchmark::State& state)
{
    // The window's first load: a browser made afresh (no collation key kept yet) shows the
    // loaded library: the artist list, every album, the whole-library song list.
    const Library library = makeGeneratedLibrary(static_cast<int>(state.range(0)));
    FakeBrowserWindow w;
    for (auto _ : state) {
        state.PauseTiming();
        Library lib = library;
        auto browser = std::make_unique<Browser>(lib, w.controls(), QLocale(QStringLiteral("en_US")));
        browser->resetForLoad();
        state.ResumeTiming();
        browser->showLoadedLibrary();
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(w.lstSongs.count() - 1);
}

void BM_AlbumListAllArtists(benchmark::State& state)
{
    // From a single artist to the All artist row: every album ordered and listed, then the song
    // list refilled from the cached whole-library order.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state) {
        state.PauseTiming();
        l.w.lstArtists.userClick(1);
        state.ResumeTiming();
        l.w.lstArtists.userClick(0);
    }
}

void BM_WholeLibrarySongList(benchmark::State& state)
{
    // Both All rows current with the cache stale: every track ordered by title and listed.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state) {
        state.PauseTiming();
        l.w.lstAlbums.userClick(1);
        l.browser.InvalidateAllSongs();
        state.ResumeTiming();
        l.w.lstAlbums.userClick(0);
    }
    state.counters["songs"] = static_cast<double>(l.w.lstSongs.count() - 1);
}

void BM_TickArtistAllRow(benchmark::State& state)
{
    // Ticking (and, every other iteration, unticking) everything: every row of the three lists,
    // every record of the tree, then the selection summary.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state)
        l.w.lstArtists.userTick(0);
}

void BM_SearchKeystroke(benchmark::State& state)
{
    // One typed character in the normal view: the filtered copy, then the three lists refilled
    // from it (its whole-view song list included). The same text every time: from the second
    // iteration on, the view's collation keys are the ones kept from the first.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    double matched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.w.txtSearch.userType(QString());  // back to the normal view
        state.ResumeTiming();
        l.w.txtSearch.userType(kThirdOfTheLibrary);
        state.PauseTiming();
        matched = static_cast<double>(l.w.lstSongs.count() - 1);
        state.ResumeTiming();
    }
    state.counters["matched"] = matched / l.lib.TrackCount;
    state.counters["yields"] = static_cast<double>(l.w.eventPump.calls) / static_cast<double>(state.iterations());
}

void BM_SearchKeystrokeAfterLoad(benchmark::State& state)
{
    // The first search after a load: the filtered view's songs carry other collection numbers
    // than in the whole library, so none of their collation keys has been computed yet.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state) {
        state.PauseTiming();
        l.browser.resetForLoad();
        l.browser.showLoadedLibrary();
        state.ResumeTiming();
        l.w.txtSearch.userType(kThirdOfTheLibrary);
    }
    state.counters["matched"] = static_cast<double>(l.w.lstSongs.count() - 1) / l.lib.TrackCount;
}

void BM_ClearToFullLibrary(benchmark::State& state)
{
    // The Clear button in a text search: ticks written back, the full library and its cached
    // song order put back, the three lists refilled.
    Loaded l(static_cast<int>(state.range(0)));
    setSizeCounters(state, l);
    for (auto _ : state) {
        state.PauseTiming();
        l.w.txtSearch.userType(kThirdOfTheLibrary);
        state.ResumeTiming();
        l.browser.cmdClear_Click();
        state.PauseTiming();
        l.w.txtSearch.userType(QString());
        state.ResumeTiming();
    }
}

#define QUILLET_SIZES                                                                                                  \
    ->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BuildArtistList) QUILLET_SIZES;
BENCHMARK(BM_FirstShowAfterStart) QUILLET_SIZES;
BENCHMARK(BM_AlbumListAllArtists) QUILLET_SIZES;
BENCHMARK(BM_WholeLibrarySongList) QUILLET_SIZES;
BENCHMARK(BM_TickArtistAllRow) QUILLET_SIZES;
BENCHMARK(BM_SearchKeystroke) QUILLET_SIZES;
BENCHMARK(BM_SearchKeystrokeAfterLoad) QUILLET_SIZES;
BENCHMARK(BM_ClearToFullLibrary) QUILLET_SIZES;

}  // namespace
}  // namespace quillet::test

BENCHMARK_MAIN();
