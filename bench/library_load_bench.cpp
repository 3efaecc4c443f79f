// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Loading a full iPod (40 000 tracks, 2 500 albums, about 450 artists, 50 playlists of 200
// tracks) in both database formats, each beside a reference measured in the same run:
//   - LoadITunesDB against libgpod's own parser (itdb_parse) on the same iTunesDB: target < 0.1x;
//   - LoadITunesCDB on the nano's compressed iTunesCDB, beside libgpod's parse of it (shown only);
//   - LoadSQLiteLibrary against the reader's own statements (tree, details, genres, play counts,
//     playlists) stepped with the sqlite3 C API alone, every column read: target < 1.5x; and,
//     shown only, against the three statements of the tree alone.
//   - LoadITunesDB and itdb_parse at 10 000, 100 000 and 500 000 tracks too (the same shape: 16 tracks to an
//     album, 9 artists to 800 tracks, the same playlists), for the table of how both grow.
// The ratios and whether the targets are met are printed after the table.
//
// The libraries are written with libgpod once and cached under the build folder
// (fixture-cache/); `library_load_bench --fixture-paths` prints their roots, for peak_memory.sh.

#include "bench_report.h"
#include "page_cache.h"
#include "support/gpod_fixture.h"

#include "library/itunesdb_reader.h"
#include "library/library_files.h"
#include "library/library_tree.h"
#include "library/quiet_reader_host.h"
#include "library/sqlite_reader.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#ifdef QUILLET_HAVE_LIBGPOD
#include <gpod/itdb.h>
#endif

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include <unistd.h>

namespace {

constexpr int kTracks = 40000;
constexpr int kAlbums = 2500;
constexpr int kArtists = 450;
constexpr int kPlaylists = 50;
constexpr int kPlaylistLength = 200;

/// A host that shows nothing: only the status text is kept, as the readers compare against it.
class QuietHost : public quillet::QuietReaderHost {
  public:
    void showReaderError(const QString& text) override { errors += text + QLatin1Char('\n'); }
    QString errors;
};

struct Fixtures {
    QString itunesdbRoot;
    QString sqliteRoot;
};

Fixtures makeFixtures()
{
    Fixtures f;
    QString error;
    std::fputs("library_load_bench: preparing the generated libraries (once per build folder)...\n", stderr);
    f.itunesdbRoot = quillet::test::cachedGpodLibraryWithPlaylists(
        quillet::test::GpodFormat::ITunesDB, kTracks, kAlbums, kArtists, kPlaylists, kPlaylistLength, &error);
    if (f.itunesdbRoot.isEmpty())
        std::fprintf(stderr, "library_load_bench: no iTunesDB library: %s\n", error.toUtf8().constData());
    f.sqliteRoot = quillet::test::cachedGpodLibraryWithPlaylists(
        quillet::test::GpodFormat::NanoSQLite, kTracks, kAlbums, kArtists, kPlaylists, kPlaylistLength, &error);
    if (f.sqliteRoot.isEmpty())
        std::fprintf(stderr, "library_load_bench: no SQLite library: %s\n", error.toUtf8().constData());
    for (const QString& root : {f.itunesdbRoot, f.sqliteRoot})
        if (!root.isEmpty())
            quillet::bench::settleInPageCache(root);
    return f;
}

/// The sizes of the growth table besides kTracks, each with its library written on first use
/// (a 100 000-track library takes libgpod a while, and is only written when it is measured).
constexpr int kGrowthSizes[] = {10000, 100000, 500000};

QString growthFixture(int tracks)
{
    static std::map<int, QString> roots;
    const auto found = roots.find(tracks);
    if (found != roots.end())
        return found->second;
    QString error;
    const QString root =
        quillet::test::cachedGpodLibraryWithPlaylists(quillet::test::GpodFormat::ITunesDB, tracks, tracks / 16,
                                                      tracks * 9 / 800, kPlaylists, kPlaylistLength, &error);
    if (root.isEmpty())
        std::fprintf(stderr, "library_load_bench: no %d-track iTunesDB library: %s\n", tracks,
                     error.toUtf8().constData());
    else
        quillet::bench::settleInPageCache(root);
    return roots[tracks] = root;
}

/// "10k", "100k": the suffix of a growth row's name.
std::string sizeName(int tracks)
{
    return std::to_string(tracks / 1000) + "k";
}

/// Runs a reader and checks once that it read the whole library without an error.
template <typename Reader>
void runReader(benchmark::State& state, const QString& root, Reader reader, int expectedTracks = kTracks)
{
    if (root.isEmpty()) {
        state.SkipWithError("the generated library could not be written");
        return;
    }
    qint64 tracks = 0;
    qint64 playlists = 0;
    for (auto _ : state) {
        quillet::Library library;
        QuietHost host;
        reader(root, library, host);
        if (!host.errors.isEmpty() || library.TrackCount != expectedTracks) {
            const std::string why = "the reader did not read every track: " + host.errors.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        tracks = library.TrackCount;
        playlists = static_cast<qint64>(library.Playlists.size());
        benchmark::DoNotOptimize(library.Artists.data());
    }
    state.counters["tracks"] = static_cast<double>(tracks);
    state.counters["playlists"] = static_cast<double>(playlists);
}

#ifdef QUILLET_HAVE_LIBGPOD
void runGpodParse(benchmark::State& state, const QString& root)
{
    if (root.isEmpty()) {
        state.SkipWithError("the generated library could not be written");
        return;
    }
    const QByteArray mountpoint = root.toUtf8();
    guint tracks = 0;
    for (auto _ : state) {
        GError* error = nullptr;
        Itdb_iTunesDB* itdb = itdb_parse(mountpoint.constData(), &error);
        if (!itdb) {
            state.SkipWithError(error ? error->message : "itdb_parse failed");
            if (error)
                g_error_free(error);
            return;
        }
        tracks = itdb_tracks_number(itdb);
        benchmark::DoNotOptimize(tracks);
        itdb_free(itdb);
    }
    state.counters["tracks"] = static_cast<double>(tracks);
}
#endif

QByteArray immutableUri(const QString& path)
{
    return "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro&immutable=1";
}

/// One statement stepped to its end (or its first row only), every column read as the reader
/// reads it: `texts` as text, the others as integers.
bool stepAll(sqlite3* db, const char* sql, std::initializer_list<int> texts, std::initializer_list<int> numbers,
             bool firstRowOnly, qint64& checksum, qint64& rows)
{
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (const int text : texts) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, text));
            checksum += sqlite3_column_bytes(statement, text);
        }
        for (const int number : numbers)
            checksum += sqlite3_column_int64(statement, number);
        ++rows;
        if (firstRowOnly)
            break;
    }
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    sqlite3_finalize(statement);
    return ok;
}

/// The SQLite reader's work without the reader: open, attach, its statements stepped to their
/// end with every column it uses read as it reads it. `withDetails` false runs the three
/// statements of the tree alone (what the reader ran before it read the details and playlists);
/// true runs everything the reader runs now: the details in the track query, the genres, the play
/// counts of Dynamic.itdb, the playlists and their items.
bool bareQueries(const QString& root, bool withDetails, qint64& checksum, qint64& tracks)
{
    tracks = 0;
    const QString folder = root + QLatin1Char('/') + quillet::kSQLiteFolderRelative;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(immutableUri(folder + QLatin1Char('/') + quillet::kLibraryItdb).constData(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
              == SQLITE_OK;
    const auto attach = [&](const QString& file, const char* schema) {
        const QByteArray sql =
            "ATTACH DATABASE '" + immutableUri(folder + QLatin1Char('/') + file).replace('\'', "''") + "' AS " + schema;
        return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    ok = ok && attach(quillet::kLocationsItdb, "main2");
    if (withDetails)
        ok = ok && attach(quillet::kDynamicItdb, "dynamic");

    qint64 rows = 0;
    ok = ok && stepAll(db, "Select id, kind From location_kind_map Order By id", {1}, {0}, false, checksum, rows);
    ok = ok && stepAll(db, "Select * From base_location", {1}, {}, true, checksum, rows);
    if (!withDetails) {
        ok = ok
             && stepAll(db,
                        "Select item.title, item.artist, item.album, item.track_number, location.file_size, "
                        "location.location, location.kind_id From location Inner Join item On "
                        "location.item_pid = item.pid Order By item.artist, item.album",
                        {0, 1, 2, 5}, {3, 4, 6}, false, checksum, tracks);
    } else {
        ok = ok && stepAll(db, "Select id, genre From genre_map", {1}, {0}, false, checksum, rows);
        ok = ok
             && stepAll(db,
                        "Select item.title, item.artist, item.album, item.track_number, location.file_size, "
                        "location.location, location.kind_id, item.pid, item.year, item.disc_number, "
                        "item.disc_count, item.track_count, item.total_time_ms, item.is_compilation, "
                        "item.album_artist, item.composer, item.genre_id, item.media_kind, "
                        "item.artwork_cache_id, location.date_created From location Inner Join item On "
                        "location.item_pid = item.pid Order By item.artist, item.album",
                        {0, 1, 2, 5, 14, 15}, {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19}, false, checksum,
                        tracks);
        ok = ok
             && stepAll(db,
                        "Select item_pid, s.user_rating, s.play_count_user, s.skip_count_user, s.date_played "
                        "From dynamic.item_stats As s Order By item_pid",
                        {}, {0, 1, 2, 3, 4}, false, checksum, rows);
        ok = ok
             && stepAll(db,
                        "Select pid, container.name, container.is_hidden, container.distinguished_kind, "
                        "container.smart_criteria, container.smart_is_dynamic, container.smart_is_folder "
                        "From container Order By name_order Is Null, name_order, pid",
                        {1}, {0, 2, 3, 5, 6}, false, checksum, rows);
        ok = ok
             && stepAll(db, "Select container_pid, item_pid, item_to_container.physical_order From item_to_container",
                        {}, {0, 1, 2}, false, checksum, rows);
    }
    sqlite3_close(db);
    return ok;
}

void runBareQueries(benchmark::State& state, const QString& root, bool withDetails)
{
    if (root.isEmpty()) {
        state.SkipWithError("the generated library could not be written");
        return;
    }
    qint64 tracks = 0;
    for (auto _ : state) {
        qint64 checksum = 0;
        if (!bareQueries(root, withDetails, checksum, tracks)) {
            state.SkipWithError("the bare queries failed");
            return;
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["tracks"] = static_cast<double>(tracks);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--fixture-paths") == 0) {
        const Fixtures fixtures = makeFixtures();
        std::printf("%s\n%s\n", fixtures.itunesdbRoot.toUtf8().constData(), fixtures.sqliteRoot.toUtf8().constData());
        return fixtures.itunesdbRoot.isEmpty() || fixtures.sqliteRoot.isEmpty() ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const Fixtures fixtures = makeFixtures();
    benchmark::RegisterBenchmark("ITunesDBLoad", [&](benchmark::State& state) {
        runReader(state, fixtures.itunesdbRoot, quillet::LoadITunesDB);
    })->Unit(benchmark::kMillisecond);
#ifdef QUILLET_HAVE_LIBGPOD
    benchmark::RegisterBenchmark("GpodItdbParse", [&](benchmark::State& state) {
        runGpodParse(state, fixtures.itunesdbRoot);
    })->Unit(benchmark::kMillisecond);
#endif
    // The nano's compressed database, inflated as it is walked (its SQLite library left aside).
    benchmark::RegisterBenchmark("ITunesCDBLoad", [&](benchmark::State& state) {
        runReader(state, fixtures.sqliteRoot, quillet::LoadITunesCDB);
    })->Unit(benchmark::kMillisecond);
#ifdef QUILLET_HAVE_LIBGPOD
    benchmark::RegisterBenchmark("GpodItdbParseCDB", [&](benchmark::State& state) {
        runGpodParse(state, fixtures.sqliteRoot);
    })->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark("SQLiteLoad", [&](benchmark::State& state) {
        runReader(state, fixtures.sqliteRoot, quillet::LoadSQLiteLibrary);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SQLiteBareQueries", [&](benchmark::State& state) {
        runBareQueries(state, fixtures.sqliteRoot, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SQLiteBareTreeQueries", [&](benchmark::State& state) {
        runBareQueries(state, fixtures.sqliteRoot, false);
    })->Unit(benchmark::kMillisecond);

    for (const int size : kGrowthSizes) {
        benchmark::RegisterBenchmark(("ITunesDBLoad" + sizeName(size)).c_str(), [size](benchmark::State& state) {
            runReader(state, growthFixture(size), quillet::LoadITunesDB, size);
        })->Unit(benchmark::kMillisecond);
#ifdef QUILLET_HAVE_LIBGPOD
        benchmark::RegisterBenchmark(("GpodItdbParse" + sizeName(size)).c_str(), [size](benchmark::State& state) {
            runGpodParse(state, growthFixture(size));
        })->Unit(benchmark::kMillisecond);
#endif
    }

    quillet::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    bool met = reporter.printRatio("ITunesDBLoad", "GpodItdbParse", 0.1);
    // The reader against SQLite running the reader's own statements (the details, play counts
    // and playlists included), and, for comparison with earlier figures, against the three
    // statements of the tree alone.
    met = reporter.printRatio("SQLiteLoad", "SQLiteBareQueries", 1.5) && met;
    reporter.printRatio("SQLiteLoad", "SQLiteBareTreeQueries", 2.5);  // shown, not a target
    reporter.printRatio("ITunesCDBLoad", "GpodItdbParseCDB", 1.0);    // shown, not a target
    // How the iTunesDB load grows with the library, beside libgpod's (shown, not targets).
    std::printf("\niTunesDB load by library size (fastest run), ours / libgpod's:\n");
    for (const int size : {kGrowthSizes[0], kTracks, kGrowthSizes[1], kGrowthSizes[2]}) {
        const std::string suffix = size == kTracks ? std::string() : sizeName(size);
        reporter.printGrowthRow(size, "ITunesDBLoad" + suffix, "GpodItdbParse" + suffix);
    }
    benchmark::Shutdown();
    return met ? 0 : 1;
}
