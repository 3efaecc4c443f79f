// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Copy throughput of the copy run against `cp -r` of the same files, side by side in one run:
// hot cache (the sources were just written and are read once before timing), the destination
// removed and synced before every iteration. The sets:
// - 2 000 small files of 100 KB to 5 MB (the file system's copy path) and six files over
//   50 000 000 bytes (chunked), both through the copy run in this process, on the bench folder's
//   own file system;
// - 1 000 medium files of 2 to 8 MB through the copy run onto a loop-mounted ext4 image and onto
//   a tmpfs mounted for the purpose (we must be root; without loop devices or mounts these two
//   are skipped with a message);
// - 20 000 files of 4 KB in artist/album folders through a whole `quillet-cli copy` process
//   (loading the iTunesDB included), where the cost per file rules;
// - 2 000 real MP3 songs (made by ffmpeg) of an iPod written by libgpod with a cover per album,
//   through `quillet-cli copy --tags` against bench/tag_reference.cpp, a small TagLib program that
//   copies the same files and writes the same tags, the same JPEG front cover and the same
//   cover.jpg per album; a plain `quillet-cli copy` of the same songs is timed beside them so
//   that the cost of the tags per file can be read off.
// The data lives under $QUILLET_BENCH_DIR (default /tmp) in quillet-copy-bench and is kept; each
// set is also an iPod folder with an iTunesDB.
// Targets (the median of the per-iteration ratios), printed after the table: the copy run at
// least 0.9x the speed of cp -r on the small and large sets and at least 1.0x on the medium set
// on both file systems, quillet-cli copy at least 1.0x on the 4 KB set, and quillet-cli copy
// --tags taking at most 1.2x the reference program's time.

#include "bench_report.h"
#include "browser/browser.h"
#include "copy/copy_run.h"
#include "headless/headless_controls.h"
#include "library/library_tree.h"
#include "process_run.h"
#include "support/gpod_artwork_fixture.h"
#include "support/itunesdb_writer.h"
#include "support/recording_prompter.h"
#include "support/tag_reading.h"

#include <QDir>
#include <QDirIterator>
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
#include <memory>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillet {
namespace {

/// A folder of source files and the library tree over them, every track ticked.
struct DataSet {
    QString root;  // the iPod root; the files are under iPod_Control/Music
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
        const QString folder =
            QStringLiteral("%1/iPod_Control/Music/F%2").arg(set->root).arg(i % 50, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString path = QStringLiteral("%1/T%2.mp3").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (!writeSized(path, size, pattern))
            return nullptr;
        const int albumIndex = i / kTracksPerAlbum;
        if (i % (kTracksPerAlbum * 4) == 0)
            set->library.Artists.push_back(ArtistRecord{QStringLiteral("Artist %1").arg(albumIndex / 4), {}, true, 0});
        if (i % kTracksPerAlbum == 0)
            set->library.Artists.back().Albums.push_back(
                AlbumRecord{QStringLiteral("Album %1").arg(albumIndex), {}, true, 0});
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
        else if (name == "medium")
            set = makeSet(QStringLiteral("medium"), 1000, 2 * 1000 * 1000, 8 * 1000 * 1000);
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

std::map<std::string, double> g_medianRatio;  // set name -> median of our speed / cp's (or time ratio)
double g_tagCostUs[2] = {0, 0};               // tags per file beyond a plain copy: ours, the reference's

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
void besideCp(benchmark::State& state, const std::string& name, const DataSet& set, const QString& dest,
              const std::function<bool()>& ours);

/// The copy run of set `name` into `dest` against `cp -r`; `key` names the figure.
void copyRunBesideCp(benchmark::State& state, const std::string& key, const std::string& name, const QString& dest)
{
    DataSet& set = dataSet(name);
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
    besideCp(state, key, set, dest, copyRun);
}

void BM_CopyRunBesideCp(benchmark::State& state, const std::string& name)
{
    copyRunBesideCp(state, name, name, destination(name));
}

/// A file system of its own for the destination, mounted under the bench folder for the run and
/// unmounted at its end.
class ScratchMount {
  public:
    /// "ext4": a sparse image formatted and loop-mounted; "tmpfs": a tmpfs.
    explicit ScratchMount(const std::string& kind)
    {
        m_point = benchFolder() + QStringLiteral("/mnt-") + QString::fromStdString(kind);
        QDir().mkpath(m_point);
        const std::string point = m_point.toStdString();
        ::umount2(point.c_str(), MNT_DETACH);  // one left by a run that was killed
        if (kind == "ext4") {
            const std::string image = (benchFolder() + QStringLiteral("/ext4.img")).toStdString();
            QFile::remove(QString::fromStdString(image));
            QFile file(QString::fromStdString(image));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(14) << 30)) {
                m_error = "cannot make the ext4 image";
                return;
            }
            file.close();
            if (!quillet::bench::runProcess({"/usr/sbin/mkfs.ext4", "-q", "-F", image}).ok) {
                m_error = "mkfs.ext4 failed";
                return;
            }
            if (!quillet::bench::runProcess({"/usr/bin/mount", "-o", "loop", image, point}).ok) {
                m_error = "mount -o loop failed (no loop devices? not root?)";
                return;
            }
        } else if (!quillet::bench::runProcess({"/usr/bin/mount", "-t", "tmpfs", "-o", "size=12g", "tmpfs", point})
                        .ok) {
            m_error = "mounting a tmpfs failed (not root?)";
            return;
        }
        m_mounted = true;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            quillet::bench::runProcess({"/usr/bin/umount", m_point.toStdString()});
    }
    const char* error() const { return m_error; }
    QString destination() const { return m_point + QStringLiteral("/out"); }

  private:
    QString m_point;
    const char* m_error = nullptr;
    bool m_mounted = false;
};

/// The medium set's race onto a file system of its own.
void BM_CopyRunOntoBesideCp(benchmark::State& state, const std::string& kind)
{
    const ScratchMount mount(kind);
    if (mount.error()) {
        state.SkipWithError(mount.error());
        return;
    }
    copyRunBesideCp(state, "medium-" + kind, "medium", mount.destination());
}

/// The same race with the whole `quillet-cli copy` process against `cp -r`.
void BM_CliCopyBesideCp(benchmark::State& state, const std::string& name)
{
    const DataSet& set = dataSet(name);
    const QString dest = destination(name);
    besideCp(state, name, set, dest, [&] { return runCli(set, dest); });
}

#ifdef QUILLET_HAVE_LIBGPOD
/// 2 000 real songs of an iPod video written by libgpod, 12 to an album and 4 albums to an
/// artist, each album with a cover of its own that libgpod keeps once per track, as it does on
/// that model.
struct CoveredSet {
    QString root;
    struct Song {
        QString source;
        QString title, artist, album;
        int trackNumber = 0;
        int albumIndex = 0;
    };
    std::vector<Song> songs;
    int albums = 0;
};

constexpr int kCoveredSongs = 2000;

const CoveredSet* coveredSet()
{
    static std::unique_ptr<CoveredSet> set;
    if (set)
        return set.get();
    auto made = std::make_unique<CoveredSet>();
    made->root = benchFolder() + QStringLiteral("/covered");
    constexpr int kTracksPerAlbum = 12;
    for (int i = 0; i < kCoveredSongs; ++i) {
        CoveredSet::Song song;
        song.albumIndex = i / kTracksPerAlbum;
        song.source = QStringLiteral("%1/iPod_Control/Music/F%2/S%3.mp3")
                          .arg(made->root)
                          .arg(i % 50, 2, 10, QLatin1Char('0'))
                          .arg(i, 5, 10, QLatin1Char('0'));
        song.title = QStringLiteral("Song %1").arg(i);
        song.artist = QStringLiteral("Artist %1").arg(song.albumIndex / 4);
        song.album = QStringLiteral("Album %1").arg(song.albumIndex);
        song.trackNumber = i % kTracksPerAlbum + 1;
        made->songs.push_back(song);
    }
    made->albums = made->songs.back().albumIndex + 1;
    const QString complete = made->root + QStringLiteral("/.complete");
    if (!QFileInfo::exists(complete)) {
        std::fputs("copy_bench: writing 2 000 songs with ffmpeg and their covers with libgpod...\n", stderr);
        QDir(made->root).removeRecursively();
        QDir().mkpath(made->root);
        // One song of ten seconds at 128 kb/s (about 160 KB) with an ID3v2 tag of its own, as
        // ffmpeg writes it; every song of the set is a copy of its bytes.
        const QString tone = made->root + QStringLiteral("/tone.mp3");
        if (!quillet::bench::runProcess({"/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                         "sine=frequency=440:duration=10:sample_rate=44100", "-c:a", "libmp3lame",
                                         "-b:a", "128k", "-metadata", "title=Tone", tone.toStdString()})
                 .ok)
            return nullptr;
        QFile toneFile(tone);
        if (!toneFile.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray bytes = toneFile.readAll();
        std::vector<quillet::test::GpodArtworkTrack> tracks;
        int albumFirst = 0;
        for (size_t i = 0; i < made->songs.size(); ++i) {
            const CoveredSet::Song& song = made->songs[i];
            QDir().mkpath(QFileInfo(song.source).absolutePath());
            if (!writeSized(song.source, bytes.size(), bytes))
                return nullptr;
            quillet::test::GpodArtworkTrack t;
            t.track.title = song.title;
            t.track.artist = song.artist;
            t.track.album = song.album;
            t.track.trackNumber = song.trackNumber;
            t.track.size = static_cast<quint32>(bytes.size());
            t.track.filetype = QStringLiteral("MPEG audio file");
            t.track.ipodPath =
                QLatin1Char(':')
                + QDir(made->root).relativeFilePath(song.source).replace(QLatin1Char('/'), QLatin1Char(':'));
            if (song.trackNumber == 1) {
                albumFirst = static_cast<int>(i);
                const auto level = static_cast<quint8>(song.albumIndex * 37 % 256);
                t.cover = quillet::test::GpodCover{
                    300, 300, {level, 40, 0}, {0, level, 90}, {200, 0, level}, {255, 255, 255}};
            } else {
                t.sameCoverAs = albumFirst;
            }
            tracks.push_back(std::move(t));
        }
        const quillet::test::GpodArtworkResult written =
            quillet::test::writeGpodArtworkIPod(made->root, quillet::test::GpodArtworkModel::Video, tracks);
        if (!written.error.isEmpty()) {
            std::fprintf(stderr, "copy_bench: %s\n", qPrintable(written.error));
            return nullptr;
        }
        QFile(complete).open(QIODevice::WriteOnly);
    }
    set = std::move(made);
    return set.get();
}

/// `quillet-cli copy` of the covered set into `dest`, with --tags or without.
bool runCliCovered(const CoveredSet& set, const QString& dest, bool tags)
{
    std::vector<std::string> args{QUILLET_BINARY_DIR "/app/quillet-cli/quillet-cli", "copy", "--quiet",
                                  "--folders=artist,album", "--existing=skip"};
    if (tags)
        args.emplace_back("--tags");
    args.push_back(set.root.toStdString());
    args.push_back(dest.toStdString());
    const quillet::bench::Run run = quillet::bench::runProcess(args);
    return run.ok && run.out.rfind("Copied " + std::to_string(set.songs.size()) + " files", 0) == 0;
}

/// The three contestants of the tag race in turn, each into an emptied and synced destination,
/// the order rotating: `quillet-cli copy --tags`, the TagLib program doing the same, and a plain
/// `quillet-cli copy` (the baseline the cost of the tags is read against). The iteration time is
/// quillet's with tags; the ratio is its time over the TagLib program's.
void BM_CliTagsBesideReference(benchmark::State& state)
{
    const CoveredSet* set = coveredSet();
    if (!set) {
        state.SkipWithError("cannot write the covered set (ffmpeg, libgpod)");
        return;
    }
    const QString dest = destination("covered");
    const QString theirs = destination("covered-reference");
    // The reference takes the very JPEG quillet makes of each album's cover, as the cover.jpg of a
    // first run gives it, and the names quillet's folders have.
    clearDestination(dest);
    if (!runCliCovered(*set, dest, true)) {
        state.SkipWithError("quillet-cli copy --tags failed");
        return;
    }
    const QString covers = benchFolder() + QStringLiteral("/covered-covers");
    QDir(covers).removeRecursively();
    QDir().mkpath(covers);
    QString list;
    for (const CoveredSet::Song& song : set->songs) {
        const QString folder = song.artist + QLatin1Char('/') + song.album;
        const QString cover = QStringLiteral("%1/album%2.jpg").arg(covers).arg(song.albumIndex);
        if (!QFileInfo::exists(cover)
            && !QFile::copy(dest + QLatin1Char('/') + folder + QStringLiteral("/cover.jpg"), cover)) {
            state.SkipWithError("quillet wrote no cover.jpg for an album");
            return;
        }
        list += QStringList{song.source,
                            theirs + QLatin1Char('/') + folder + QLatin1Char('/') + song.title + QStringLiteral(".mp3"),
                            song.title,
                            song.artist,
                            song.album,
                            QString::number(song.trackNumber),
                            cover}
                    .join(QLatin1Char('\t'))
                + QLatin1Char('\n');
    }
    {
        QDirIterator copies(dest, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
        const QString copy = copies.hasNext() ? copies.next() : QString();
        if (copy.isEmpty() || !quillet::test::tagOf(copy, "TITLE").startsWith(QStringLiteral("Song "))) {
            state.SkipWithError("quillet's copies are not tagged");
            return;
        }
    }
    const QString listPath = benchFolder() + QStringLiteral("/covered-list.tsv");
    QFile listFile(listPath);
    if (!listFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || listFile.write(list.toUtf8()) < 0) {
        state.SkipWithError("cannot write the reference's list");
        return;
    }
    listFile.close();
    const std::string reference = QUILLET_BINARY_DIR "/bench/tag_reference";

    std::vector<double> ratios;
    double tagsTotal = 0;
    double plainTotal = 0;
    double referenceTotal = 0;
    int first = 0;
    for (auto _ : state) {
        double times[3] = {0, 0, 0};  // quillet with tags, the reference, quillet without
        bool ok[3] = {true, true, true};
        for (int turn = 0; turn < 3; ++turn) {
            const int who = (first + turn) % 3;
            const QString into = who == 1 ? theirs : dest;
            clearDestination(into);
            if (who == 1)
                QDir(theirs).removeRecursively();  // the reference makes its folders itself
            times[who] = secondsOf(
                [&] {
                    if (who == 1)
                        return quillet::bench::runProcess({reference, listPath.toStdString()}).ok;
                    return runCliCovered(*set, dest, who == 0);
                },
                ok[who]);
        }
        first = (first + 1) % 3;
        if (!ok[0] || !ok[1] || !ok[2]) {
            state.SkipWithError(!ok[1] ? "the TagLib program failed" : "quillet-cli copy failed");
            break;
        }
        state.SetIterationTime(times[0]);
        tagsTotal += times[0];
        referenceTotal += times[1];
        plainTotal += times[2];
        ratios.push_back(times[0] / times[1]);
    }
    if (ratios.empty())
        return;
    const double medianRatio = bench::median(ratios);
    const double runs = static_cast<double>(ratios.size());
    const double files = static_cast<double>(set->songs.size());
    state.counters["quillet_tags_s"] = tagsTotal / runs;
    state.counters["taglib_s"] = referenceTotal / runs;
    state.counters["quillet_plain_s"] = plainTotal / runs;
    state.counters["median_ratio"] = medianRatio;
    g_medianRatio["tags"] = medianRatio;
    g_tagCostUs[0] = (tagsTotal - plainTotal) / runs / files * 1e6;
    g_tagCostUs[1] = (referenceTotal - plainTotal) / runs / files * 1e6;
}
#endif

void besideCp(benchmark::State& state, const std::string& name, const DataSet& set, const QString& dest,
              const std::function<bool()>& copyRun)
{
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
    const double medianRatio = bench::median(ratios);
    const double megabytes = static_cast<double>(set.bytes) / 1e6 * static_cast<double>(ratios.size());
    state.counters["quillet_MB/s"] = megabytes / oursTotal;
    state.counters["cp_MB/s"] = megabytes / cpTotal;
    state.counters["median_ratio"] = medianRatio;
    g_medianRatio[name] = medianRatio;
    state.counters["files"] = set.files;
    state.SetBytesProcessed(static_cast<int64_t>(ratios.size()) * set.bytes);
}

BENCHMARK_CAPTURE(BM_CopyRunBesideCp, small_2000_files, std::string("small"))
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyRunBesideCp, large_6_files, std::string("large"))
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyRunOntoBesideCp, medium_1000_files_onto_ext4, std::string("ext4"))
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyRunOntoBesideCp, medium_1000_files_onto_tmpfs, std::string("tmpfs"))
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliCopyBesideCp, cli_20000_files_4KB, std::string("tiny"))
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#ifdef QUILLET_HAVE_LIBGPOD
BENCHMARK(BM_CliTagsBesideReference)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace quillet

int main(int argc, char** argv)
{
    if (!quillet::bench::runBenchmarks(argc, argv))
        return 2;

    struct Target {
        const char* set;
        const char* what;
        double bound;
        bool atMost;  // a ratio of times that must stay below the bound, not a share of speed
    };
    const Target targets[] = {
        {"small", "copy run, 2 000 files of 100 KB-5 MB, speed / cp -r's", 0.9, false},
        {"large", "copy run, 6 files of 60-160 MB, speed / cp -r's", 0.9, false},
        {"medium-ext4", "copy run, 1 000 files of 2-8 MB onto ext4 (loop), speed / cp -r's", 1.0, false},
        {"medium-tmpfs", "copy run, 1 000 files of 2-8 MB onto tmpfs, speed / cp -r's", 1.0, false},
        {"tiny", "quillet-cli copy, 20 000 files of 4 KB, artist/album, speed / cp -r's", 1.0, false},
        {"tags", "quillet-cli copy --tags, 2 000 songs with covers, time / TagLib program's", 1.2, true}};
    std::printf("\nTargets (median of the per-iteration ratios):\n");
    bool met = true;
    for (const Target& target : targets) {
        const auto found = quillet::g_medianRatio.find(target.set);
        if (found == quillet::g_medianRatio.end()) {
            std::printf("  %-78s not measured\n", target.what);
            continue;
        }
        const bool ok = target.atMost ? found->second <= target.bound : found->second >= target.bound;
        met = met && ok;
        std::printf("  %-78s %.2fx  (target %s %.1fx: %s)\n", target.what, found->second,
                    target.atMost ? "<=" : ">=", target.bound, ok ? "met" : "MISSED");
    }
    if (quillet::g_tagCostUs[0] > 0)
        std::printf(
            "  tags and covers per file beyond a plain quillet-cli copy: quillet %.0f us, TagLib program %.0f us\n",
            quillet::g_tagCostUs[0], quillet::g_tagCostUs[1]);
    return met ? 0 : 1;
}
