// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Covers of a large iPod, read lazily: the first cover asked for reads the whole ArtworkDB (here
// 2 500 image records, one per album of the load benchmark's library, on an iPod classic with
// its four formats), every later one only its own thumbnail. Neither is part of the library
// load; these figures say what the first preview or the first copied cover costs.
// Target: the first cover in under 100 ms, each later one in under 5 ms.

#include "support/gpod_artwork_fixture.h"

#include "library/artwork_db.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kAlbums = 2500;

struct Fixture {
    QTemporaryDir dir;
    std::vector<quint32> ids;

    Fixture()
    {
        std::fputs("artwork_bench: writing 2 500 covers with libgpod...\n", stderr);
        std::vector<quillet::test::GpodArtworkTrack> tracks;
        for (int i = 0; i < kAlbums; ++i) {
            quillet::test::GpodArtworkTrack t;
            t.track.title = QStringLiteral("Song %1").arg(i);
            t.track.artist = QStringLiteral("Artist %1").arg(i % 450);
            t.track.album = QStringLiteral("Album %1").arg(i);
            t.track.filetype = QStringLiteral("MPEG audio file");
            t.track.ipodPath = QStringLiteral(":iPod_Control:Music:F00:S%1.mp3").arg(i);
            const auto level = static_cast<quint8>(i % 256);
            t.cover = quillet::test::GpodCover{300,           300 - i % 100, {level, 0, 0},
                                               {0, level, 0}, {0, 0, level}, {255, 255, 255}};
            tracks.push_back(std::move(t));
        }
        const quillet::test::GpodArtworkResult written =
            quillet::test::writeGpodArtworkIPod(dir.path(), quillet::test::GpodArtworkModel::Classic, tracks);
        if (!written.error.isEmpty()) {
            std::fprintf(stderr, "artwork_bench: %s\n", qPrintable(written.error));
            std::exit(1);
        }
        ids = written.imageIds;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_FirstCover(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        quillet::ArtworkDB artwork(f.dir.path());
        benchmark::DoNotOptimize(artwork.cover(f.ids[f.ids.size() / 2]));
    }
}
BENCHMARK(BM_FirstCover)->Unit(benchmark::kMillisecond);

void BM_LaterCover(benchmark::State& state)
{
    Fixture& f = fixture();
    quillet::ArtworkDB artwork(f.dir.path());
    artwork.cover(f.ids[0]);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(artwork.cover(f.ids[i]));
        i = (i + 97) % f.ids.size();
    }
}
BENCHMARK(BM_LaterCover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
