// Copy throughput of the copy run against `cp -r` of the same files, side by side in one run:
// hot cache (the sources were just written and are read once before timing), same file system,
// the destination removed and synced before every iteration. Three sets: 2 000 small files of
// 100 KB to 5 MB (the file system's copy path) and six files over 50 000 000 bytes (chunked),
// both through the copy run in this process, and 20 000 files of 4 KB in artist/album folders
// through a whole `quillet-cli copy` process (loading the iTunesDB included), where the cost per
// file rules. The data lives under $QUILLET_BENCH_DIR (default /tmp) in quillet-copy-bench and is
// kept; each set is also an iPod folder with an iTunesDB.
// Targets: the copy run at least 0.9x the speed of cp -r on the first two sets, quillet-cli copy
// at least 1.0x on the third (the median of the per-iteration ratios); printed after the table.

#include "browser/browser.h"
#include "copy/copy_run.h"
#include "headless/headless_controls.h"
#include "library/library_tree.h"
#include "process_run.h"
#include "support/itunesdb_writer.h"
#include "support/recording_prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet {
namespace {

/// A folder of source files and the library tree over them, every track ticked.
struct DataSet {
    QString root;   // the iPod root; the files are under iPod_Control/Music
    Library library;
    qint64 bytes = 0;
    int files = 0;
};

QString benchFolder()
{
    const QByteArray configured = qgetenv("QUILLET_BENCH_DIR");
    return (configured.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(configured))
           + QStringLiteral("/quillet-copy-bench");
}

bool writeSized(const QString& path, qint64 size, const QByteArray& pattern)
{
    if (QFileInfo(path).size() == size)
        return true;  // kept from an earlier run
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (qint64 written = 0; written < size;) {
        const qint64 n = std::min<qint64>(pattern.size(), size - written);
        if (file.write(pattern.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

/// Reads every file once so that both contestants start from a hot cache.
void warm(const DataSet& set)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const ArtistRecord& artist : set.library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                QFile file(track.Path.toString());
                if (file.open(QIODevice::ReadOnly))
                    while (file.read(buffer.data(), buffer.size()) > 0) {
                    }
            }
}

std::unique_ptr<DataSet> makeSet(const QString& name, int files, qint64 minSize, qint64 maxSize)
{
    auto set = std::make_unique<DataSet>();
    set->root = benchFolder() + QLatin1Char('/') + name;
    QRandomGenerator sizes(42);
    QByteArray pattern(1 << 20, Qt::Uninitialized);
    QRandomGenerator bytes(7);
    for (char& c : pattern)
        c = static_cast<char>(bytes.bounded(256));
    constexpr int kTracksPerAlbum = 12;
    for (int i = 0; i < files; ++i) {
        const qint64 size = maxSize > minSize
                                ? minSize + static_cast<qint64>(sizes.bounded(static_cast<double>(maxSize - minSize)))
                                : minSize;
        const QString folder = QStringLiteral("%1/iPod_Control/Music/F%2").arg(set->root).arg(i % 50, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString path = QStringLiteral("%1/T%2.mp3").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (!writeSized(path, size, pattern))
            return nullptr;
        const int albumIndex = i / kTracksPerAlbum;
        if (i % (kTracksPerAlbum * 4) == 0)
            set->library.Artists.push_back(ArtistRecord{QStringLiteral("Artist %1").arg(albumIndex / 4), {}, true, 0});
        if (i % kTracksPerAlbum == 0)
            set->library.Artists.back().Albums.push_back(AlbumRecord{QStringLiteral("Album %1").arg(albumIndex), {}, true, 0});
        TrackRecord track;
        track.Path = quillet::TrackPath(path);
        track.Title = QStringLiteral("Track %1").arg(i);
        track.TrackNumber = i % kTracksPerAlbum + 1;
        track.FileSize = size;
        track.Kind = 1;
        track.Checked = true;
        set->library.Artists.back().Albums.back().Tracks.push_back(track);
        set->bytes += size;
    }
    // The same library as an iTunesDB, so that `quillet-cli copy ROOT DEST` can be timed by hand
    // beside `cp -r ROOT/iPod_Control/Music DEST`.
    std::vector<test::ITunesTrack> dbTracks;
    for (const ArtistRecord& artist : set->library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                test::ITunesTrack t;
                t.title = track.Title;
                t.album = album.Name;
                t.artist = artist.Name;
                t.kind = QStringLiteral("MPEG audio file");
                t.fileSize = static_cast<quint32>(track.FileSize);
                t.trackNumber = static_cast<quint32>(track.TrackNumber);
                QString relative = QDir(set->root).relativeFilePath(track.Path.toString());
                t.location = QLatin1Char(':') + relative.replace(QLatin1Char('/'), QLatin1Char(':'));
                dbTracks.push_back(t);
            }
    if (!test::writeITunesDBFile(set->root, test::iTunesDBBytes(dbTracks)))
        return nullptr;
    set->files = files;
    set->library.TrackCount = files;
    set->library.TotalSize = set->bytes;
    return set;
}

DataSet& dataSet(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<DataSet>> sets;
    auto& set = sets[name];
    if (!set) {
        if (name == "small")
            set = makeSet(QStringLiteral("small"), 2000, 100 * 1000, 5 * 1000 * 1000);
        else if (name == "tiny")
            set = makeSet(QStringLiteral("tiny"), 20000, 4096, 4096);
        else
            set = makeSet(QStringLiteral("large"), 6, 60 * 1000 * 1000, 160 * 1000 * 1000);
        if (!set) {
            std::fprintf(stderr, "copy_bench: cannot write the data under %s\n", qPrintable(benchFolder()));
            std::exit(1);
        }
        warm(*set);
    }
    return *set;
}

QString destination(const std::string& name)
{
    return benchFolder() + QStringLiteral("/out-") + QString::fromStdString(name);
}

void clearDestination(const QString& dest)
{
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    ::sync();  // the previous iteration's writes do not land on the next one's clock
}

class SkipExisting : public OverwriteAsker {
public:
    void askOverwrite(OverwriteState& state) override { state.answer(OverwriteAnswer::Skip, true); }
};

/// `cp -r` of the set's music folder into `dest`; false when it fails.
bool runCp(const DataSet& set, const QString& dest)
{
    const QByteArray source = QFile::encodeName(set.root + QStringLiteral("/iPod_Control/Music"));
    const QByteArray target = QFile::encodeName(dest + QStringLiteral("/Music"));
    char cp[] = "cp";
    char recursive[] = "-r";
    char* argv[] = {cp, recursive, const_cast<char*>(source.constData()), const_cast<char*>(target.constData()),
                    nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid
           && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::map<std::string, double> g_medianRatio;  // set name -> median of our speed / cp's

/// `quillet-cli copy` of the whole iPod into `dest`, artist and album folders, as a user runs it;
/// true when it exited with 0 and reported every file copied.
bool runCli(const DataSet& set, const QString& dest)
{
    const quillet::bench::Run run = quillet::bench::runProcess(
        {QUILLET_BINARY_DIR "/app/quillet-cli/quillet-cli", "copy", "--quiet", "--folders=artist,album",
         "--existing=skip", set.root.toStdString(), dest.toStdString()});
    const std::string expected = "Copied " + std::to_string(set.files) + " files";
    return run.ok && run.out.rfind(expected, 0) == 0;
}

double secondsOf(const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Each iteration copies the set twice, once by the copy run and once by `cp -r`, in alternating
/// order, each into an emptied and synced destination. The iteration time is the copy run's;
/// the counters give both rates over all iterations and the median of the per-iteration ratios.
void besideCp(benchmark::State& state, const std::string& name, const DataSet& set,
              const std::function<bool()>& ours);

void BM_CopyRunBesideCp(benchmark::State& state, const std::string& name)
{
    DataSet& set = dataSet(name);
    const QString dest = destination(name);
    HeadlessControls controls;
    controls.window.root = set.root;
    const CopyOptions options{.boxes = {.chkArtist = true, .chkAlbum = true, .chkTrackNum = true}};
    controls.txtDestination.setText(dest);
    test::RecordingPrompter prompter;
    prompter.fallback = MessageResult::Ok;
    SkipExisting asker;
    Browser browser(set.library, controls.browserControls(), QLocale(QStringLiteral("en_US")));
    browser.CalculateSize(false);
    CopyRun run(set.library, browser, controls.copyControls(prompter, asker));
    const auto copyRun = [&] {
        run.cmdCopy_Click(options);
        return run.lastRun().copiedFiles == set.files;
    };
    besideCp(state, name, set, copyRun);
}

/// The same race with the whole `quillet-cli copy` process against `cp -r`.
void BM_CliCopyBesideCp(benchmark::State& state, const std::string& name)
{
    const DataSet& set = dataSet(name);
    const QString dest = destination(name);
    besideCp(state, name, set, [&] { return runCli(set, dest); });
}

void besideCp(benchmark::State& state, const std::string& name, const DataSet& set,
              const std::function<bool()>& copyRun)
{
    const QString dest = destination(name);
    const auto cpR = [&] { return runCp(set, dest); };

    double oursTotal = 0;
    double cpTotal = 0;
    std::vector<double> ratios;
    bool cpFirst = false;
    for (auto _ : state) {
        double ours = 0;
        double theirs = 0;
        bool oursOk = true;
        bool cpOk = true;
        for (int turn = 0; turn < 2; ++turn) {
            clearDestination(dest);
            if ((turn == 0) == cpFirst)
                theirs = secondsOf(cpR, cpOk);
            else
                ours = secondsOf(copyRun, oursOk);
        }
        cpFirst = !cpFirst;
        if (!oursOk || !cpOk) {
            state.SkipWithError(oursOk ? "cp -r failed" : "the copy run did not copy every file");
            break;
        }
        state.SetIterationTime(ours);
        oursTotal += ours;
        cpTotal += theirs;
        ratios.push_back(theirs / ours);  // our speed as a share of cp's
    }
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    const double megabytes = static_cast<double>(set.bytes) / 1e6 * static_cast<double>(ratios.size());
    state.counters["quillet_MB/s"] = megabytes / oursTotal;
    state.counters["cp_MB/s"] = megabytes / cpTotal;
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
    g_medianRatio[name] = ratios[ratios.size() / 2];
    state.counters["files"] = set.files;
    state.SetBytesProcessed(static_cast<int64_t>(ratios.size()) * set.bytes);
}

BENCHMARK_CAPTURE(BM_CopyRunBesideCp, small_2000_files, std::string("small"))
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyRunBesideCp, large_6_files, std::string("large"))
    ->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliCopyBesideCp, cli_20000_files_4KB, std::string("tiny"))
    ->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillet

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    struct Target {
        const char* set;
        const char* what;
        double least;
    };
    const Target targets[] = {{"small", "copy run, 2 000 files of 100 KB-5 MB", 0.9},
                              {"large", "copy run, 6 files of 60-160 MB", 0.9},
                              {"tiny", "quillet-cli copy, 20 000 files of 4 KB, artist/album", 1.0}};
    std::printf("\nSpeed as a share of cp -r's (median of the per-iteration ratios):\n");
    bool met = true;
    for (const Target& target : targets) {
        const auto found = quillet::g_medianRatio.find(target.set);
        if (found == quillet::g_medianRatio.end()) {
            std::printf("  %-55s not measured\n", target.what);
            continue;
        }
        const bool ok = found->second >= target.least;
        met = met && ok;
        std::printf("  %-55s %.2fx  (target >= %.1fx: %s)\n", target.what, found->second, target.least,
                    ok ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
