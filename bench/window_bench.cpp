// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window's interactive hot paths on a full iPod (40 000 tracks, 2 500 albums, 450 artists;
// a quarter of that, two and a half times it and twelve and a half times it), written once by
// libgpod and cached under the build folder, through the real widgets on the offscreen platform:
//   - SelectIPod: choosing the iPod in Combo1 until the three lists are filled and painted
//     (the read of the iTunesDB, the artist list, all albums, the whole-library song list,
//     the selection summary). Target < 1 s.
//   - SearchKeystroke: one key typed into txtSearch until the filtered lists are painted.
//     Target < 150 ms; the first letter (every title matching) at 500 000 songs < 50 ms, at
//     100 000 songs <= 1.5x the plain Qt lists' refill for the same letter (AnchorSearchKeystroke),
//     and from 40 000 to 100 000 songs it grows no faster than the songs (all printed after the
//     table, with the anchor beside the window at every size).
//   - SearchKeystrokeBackToAll: the only letter in the box taken back (the whole library again).
//   - TickAllArtistsRow: the All row of the artist list ticked (or unticked) until painted.
// Each is timed from the action until the window is idle again (a pass of the event loop paints
// nothing), from an idle window, as a user meets it.
// Beside them, anchors: three plain Qt check-box lists (bench/anchor_lists.h) holding the same
// rows, ticked all at once (AnchorTickAll) or refilled with the rows that hold the typed letter,
// kept in their order (AnchorSearchKeystroke).

#include "anchor_lists.h"
#include "support/fake_volume_source.h"
#include "support/gpod_fixture.h"
#include "support/paint_idle.h"
#include "support/recording_prompter.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

/// Three plain check-box lists holding the rows of the window's lists (after its load).
struct Anchor {
    explicit Anchor(const Form1& w)
    {
        auto* layout = new QHBoxLayout(&window);
        const QAbstractItemView* from[3] = {w.lstArtists, w.lstAlbums, w.lstSongs};
        for (int i = 0; i < 3; ++i) {
            QStringList texts;
            const QAbstractItemModel* m = from[i]->model();
            for (int r = 1; r < m->rowCount(); ++r)
                texts.append(m->index(r, 0).data().toString());
            full[i] = texts;
            models[i].setRows(texts);
            lists[i] = new QListView(&window);
            lists[i]->setUniformItemSizes(true);
            lists[i]->setModel(&models[i]);
            layout->addWidget(lists[i]);
        }
        window.resize(960, 640);
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    quillet::bench::CheckModel models[3];
    QListView* lists[3];
    QStringList full[3];
};

/// The window over two entries that both lead to the cached library (the second through a
/// symbolic link), so that every selection is the choice of another iPod and loads in full.
struct Bench {
    /// `songs` tracks, with 16 to an album and about 5.5 albums to an artist.
    explicit Bench(int songs) : tracks(songs)
    {
        QString error;
        root = cachedGpodLibrary(GpodFormat::ITunesDB, songs, songs / 16, songs * 9 / 800, &error);
        if (root.isEmpty()) {
            std::fprintf(stderr, "no fixture: %s\n", qPrintable(error));
            return;
        }
        link = links.filePath(QStringLiteral("ipod"));
        QFile::link(root, link);
        volumes.add(root, QStringLiteral("FIRST"));
        volumes.add(link, QStringLiteral("SECOND"));
        window = std::make_unique<Form1>(volumes, &prompter);
        window->Form_Load();  // shows the window; the first entry loads after its first paint
        while (window->startUpLoadPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }

    void select(int index)
    {
        window->Combo1->setCurrentIndex(index);
        emit window->Combo1->activated(index);  // as the user's choice
        runUntilNothingPaints();                // the lists laid out and painted
    }

    int tracks;
    QTemporaryDir links;
    QString root;
    QString link;
    FakeVolumeSource volumes;
    RecordingPrompter prompter;
    std::unique_ptr<Form1> window;
    std::unique_ptr<Anchor> anchor;  // made by the first anchor benchmark
};

// Made on first use (for the benchmark's size; one at a time) and destroyed before the
// QApplication.
std::unique_ptr<Bench> g_bench;

Bench& bench(const benchmark::State& state)
{
    const int tracks = static_cast<int>(state.range(0));
    if (!g_bench || g_bench->tracks != tracks) {
        g_bench.reset();
        g_bench = std::make_unique<Bench>(tracks);
    }
    return *g_bench;
}

void setCounters(benchmark::State& state, const Form1& w)
{
    state.counters["artists"] = w.lstArtists->model()->rowCount() - 1;
    state.counters["albums"] = w.lstAlbums->model()->rowCount() - 1;
    state.counters["songs"] = w.lstSongs->model()->rowCount() - 1;
}

void BM_SelectIPod(benchmark::State& state)
{
    Bench& b = bench(state);
    if (!b.window) {
        state.SkipWithError("no fixture");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        b.select(next);
        next = 1 - next;
    }
    setCounters(state, *b.window);
    if (b.window->lstSongs->model()->rowCount() != b.tracks + 1)
        state.SkipWithError("the song list is not the whole library");
}

/// One keystroke: the box holds `before`, the user types `key`.
template <typename Key> void keystroke(benchmark::State& state, const QString& before, Key key)
{
    Bench& b = bench(state);
    if (!b.window) {
        state.SkipWithError("no fixture");
        return;
    }
    QLineEdit* box = b.window->txtSearch;
    box->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(before);  // a search (or the end of one) of its own, not measured
        box->end(false);
        runUntilNothingPaints();
        state.ResumeTiming();
        QTest::keyClick(box, key);
        runUntilNothingPaints();
    }
    setCounters(state, *b.window);
    box->clear();
    runUntilNothingPaints();
}

// The first letter: every title matches, the filtered view is the whole library.
void BM_SearchKeystrokeFirstLetter(benchmark::State& state)
{
    keystroke(state, QString(), 'S');
}

// Narrowing a search: "Song 1" to "Song 12".
void BM_SearchKeystrokeNarrowing(benchmark::State& state)
{
    keystroke(state, QStringLiteral("Song 1"), '2');
}

// Taking the only letter back: the search ends and the whole library returns.
void BM_SearchKeystrokeBackToAll(benchmark::State& state)
{
    keystroke(state, QStringLiteral("S"), Qt::Key_Backspace);
}

void BM_TickAllArtistsRow(benchmark::State& state)
{
    Bench& b = bench(state);
    if (!b.window) {
        state.SkipWithError("no fixture");
        return;
    }
    QAbstractItemModel* artists = b.window->lstArtists->model();
    bool ticked = artists->index(0, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    for (auto _ : state) {
        ticked = !ticked;
        artists->setData(artists->index(0, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        runUntilNothingPaints();
    }
    setCounters(state, *b.window);
    const QAbstractItemModel* songs = b.window->lstSongs->model();
    if (songs->index(songs->rowCount() - 1, 0).data(Qt::CheckStateRole).toInt()
        != (ticked ? Qt::Checked : Qt::Unchecked))
        state.SkipWithError("the tick did not reach the songs");
}

Anchor* anchor(benchmark::State& state)
{
    Bench& b = bench(state);
    if (!b.window) {
        state.SkipWithError("no fixture");
        return nullptr;
    }
    if (!b.anchor)
        b.anchor = std::make_unique<Anchor>(*b.window);
    return b.anchor.get();
}

void BM_AnchorTickAll(benchmark::State& state)
{
    Anchor* a = anchor(state);
    if (!a)
        return;
    bool ticked = false;
    for (auto _ : state) {
        ticked = !ticked;
        for (quillet::bench::CheckModel& m : a->models)
            m.setAllTicks(ticked);
        runUntilNothingPaints();
    }
    state.counters["songs"] = a->models[2].rowCount();
}

// The first letter, S: the artists and the songs whose text holds it, in their order; the
// albums again (every album holds such a song).
void BM_AnchorSearchKeystroke(benchmark::State& state)
{
    Anchor* a = anchor(state);
    if (!a)
        return;
    const QString letter = QStringLiteral("s");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            a->models[i].setRows(a->full[i]);
        runUntilNothingPaints();
        state.ResumeTiming();
        for (int i = 0; i < 3; ++i) {
            QStringList kept;
            kept.reserve(a->full[i].size());
            for (const QString& t : a->full[i])
                if (i == 1 || t.contains(letter, Qt::CaseInsensitive))
                    kept.append(t);
            a->models[i].setRows(std::move(kept));
        }
        runUntilNothingPaints();
    }
    state.counters["songs"] = a->models[2].rowCount();
}

#define QUILLET_SIZES ->Arg(10000)->Arg(40000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SelectIPod) QUILLET_SIZES->Iterations(6);
BENCHMARK(BM_SearchKeystrokeFirstLetter) QUILLET_SIZES->Iterations(10);
BENCHMARK(BM_AnchorSearchKeystroke) QUILLET_SIZES->Iterations(10);
BENCHMARK(BM_SearchKeystrokeNarrowing) QUILLET_SIZES->Iterations(10);
BENCHMARK(BM_SearchKeystrokeBackToAll) QUILLET_SIZES->Iterations(10);
BENCHMARK(BM_TickAllArtistsRow) QUILLET_SIZES->Iterations(10);
BENCHMARK(BM_AnchorTickAll) QUILLET_SIZES->Iterations(10);

/// The console table, plus each run's time (ms per iteration) by its name, for the targets.
class TimeReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    double time(const std::string& name) const
    {
        const auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;
};

/// Prints the first-letter keystroke beside the anchor at every size, then its targets; false
/// when one is missed.
bool printKeystrokeTargets(const TimeReporter& r)
{
    const auto ours = [&](int songs) {
        return r.time("BM_SearchKeystrokeFirstLetter/" + std::to_string(songs) + "/iterations:10");
    };
    const auto anchor = [&](int songs) {
        return r.time("BM_AnchorSearchKeystroke/" + std::to_string(songs) + "/iterations:10");
    };
    std::printf("first-letter keystroke / the plain Qt lists' refill for the same letter:\n");
    for (const int songs : {10000, 40000, 100000, 500000}) {
        if (ours(songs) <= 0 || anchor(songs) <= 0)
            std::printf("  %6d songs: not measured\n", songs);
        else
            std::printf("  %6d songs: %6.1f ms / %6.1f ms = %.2fx\n", songs, ours(songs), anchor(songs),
                        ours(songs) / anchor(songs));
    }
    // Each target: its line, and whether it was met ("not measured" when a size was left out).
    bool met = true;
    const auto verdict = [&](bool ok) {
        std::printf(" (%s)\n", ok ? "met" : "MISSED");
        met = met && ok;
    };
    if (ours(500000) > 0) {
        std::printf("first-letter keystroke at 500 000 songs: %.1f ms, target < 50 ms", ours(500000));
        verdict(ours(500000) < 50);
    } else {
        std::printf("first-letter keystroke at 500 000 songs: not measured\n");
    }
    if (ours(100000) > 0 && anchor(100000) > 0) {
        const double ratio = ours(100000) / anchor(100000);
        std::printf("first-letter keystroke at 100 000 songs against the plain Qt lists: %.2fx, target <= 1.50x",
                    ratio);
        verdict(ratio <= 1.5);
        std::printf("first-letter keystroke at 100 000 songs: %.1f ms, target < 50 ms", ours(100000));
        verdict(ours(100000) < 50);
    } else {
        std::printf("first-letter keystroke at 100 000 songs: not measured\n");
    }
    if (ours(40000) > 0 && ours(100000) > 0) {
        const double growth = ours(100000) / ours(40000);
        std::printf("growth from 40 000 to 100 000 songs: %.1f ms -> %.1f ms = %.2fx, target <= 2.50x", ours(40000),
                    ours(100000), growth);
        verdict(growth <= 100000.0 / 40000.0);
    }
    return met;
}

}  // namespace
}  // namespace quillet::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    quillet::test::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    const bool met = quillet::test::printKeystrokeTargets(reporter);
    benchmark::Shutdown();
    quillet::test::g_bench.reset();
    return met ? 0 : 1;
}
