// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Reading the songs of an iPod from their own files: 10 000 files in 50 F-folders (short MP3 and
// M4A tones made by ffmpeg, each copy with tags of its own written by TagLib), read
//   - by readFileSongs, the walk and the tags on one thread per core, no cache;
//   - by a plain one-thread TagLib loop over the same files (FileRef, the same tags and the
//     length), given the list of paths for free: target 0.5x its time or less;
//   - by readFileSongs again with its cache filled (no tags read), shown only.
// The files are in the page cache (warm). With --cold the page cache is dropped before every
// iteration (root only: /proc/sys/vm/drop_caches), the time a freshly plugged iPod takes.
//
// The files are made once and kept under the build folder (fixture-cache/file-songs-10000).

#include "bench_report.h"
#include "support/media_files.h"

#include "library/file_songs.h"
#include "library/media_file_scan.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fileref.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 10000;
constexpr int kFolders = 50;

bool g_cold = false;

QString fixtureRoot()
{
    return QStringLiteral(QUILLET_BINARY_DIR "/fixture-cache/file-songs-%1").arg(kFiles);
}

/// The iPod of the benchmark, made once: a few tones from ffmpeg copied into every folder, each
/// copy given its own title, artist, album and track number by TagLib.
QString makeFixture()
{
    const QString root = fixtureRoot();
    const QString done = root + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return root;
    std::fprintf(stderr, "file_songs_bench: making %d media files (once per build folder)...\n", kFiles);
    QDir(root).removeRecursively();
    QTemporaryDir scratch;
    const QStringList templates{QStringLiteral("a.mp3"), QStringLiteral("b.m4a"), QStringLiteral("c.mp3"),
                                QStringLiteral("d.m4a")};
    QList<QByteArray> bytes;
    for (const QString& name : templates) {
        const QString path = scratch.path() + QLatin1Char('/') + name;
        quillet::test::writeTone(path, {QStringLiteral("title=Template"), QStringLiteral("genre=Pop"),
                                        QStringLiteral("date=2001"), QStringLiteral("album_artist=Various")});
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes.append(file.readAll());
    }
    for (int i = 0; i < kFiles; ++i) {
        const qsizetype kind = i % templates.size();
        const QString folder =
            root + QStringLiteral("/iPod_Control/Music/F%1").arg(i % kFolders, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString path = folder
                             + QStringLiteral("/S%1.%2")
                                   .arg(i, 5, 10, QLatin1Char('0'))
                                   .arg(templates[kind].section(QLatin1Char('.'), 1));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes[kind]) != bytes[kind].size())
            return {};
        out.close();
        TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
        if (ref.isNull())
            return {};
        ref.tag()->setTitle(
            TagLib::String(QStringLiteral("Song number %1").arg(i).toStdString(), TagLib::String::UTF8));
        ref.tag()->setArtist(
            TagLib::String(QStringLiteral("Artist %1").arg(i % 450).toStdString(), TagLib::String::UTF8));
        ref.tag()->setAlbum(
            TagLib::String(QStringLiteral("Album %1").arg(i % 2500).toStdString(), TagLib::String::UTF8));
        ref.tag()->setTrack(static_cast<unsigned>(i % 16 + 1));
        if (!ref.save())
            return {};
    }
    QFile stamp(done);
    stamp.open(QIODevice::WriteOnly);
    return root;
}

void dropPageCache(benchmark::State& state)
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::write(fd, "3\n", 2) != 2)
        state.SkipWithError("the page cache cannot be dropped here (needs root)");
    if (fd >= 0)
        ::close(fd);
}

/// Every file read once, so that the warm runs begin warm.
void warm(const QString& root)
{
    quillet::FileSongsOptions options;
    options.useCache = false;
    quillet::readFileSongs(root, options);
}

void runReadFileSongs(benchmark::State& state, const QString& root, bool cached, const QString& cacheHome)
{
    quillet::FileSongsOptions options;
    options.useCache = cached;
    options.cacheFolder = cacheHome;
    if (cached)
        quillet::readFileSongs(root, options);  // fills the cache
    size_t songs = 0;
    for (auto _ : state) {
        if (g_cold) {
            state.PauseTiming();
            dropPageCache(state);
            state.ResumeTiming();
        }
        const quillet::FileSongsResult result = quillet::readFileSongs(root, options);
        songs = result.Songs.size();
        benchmark::DoNotOptimize(result.Songs.data());
    }
    if (songs != static_cast<size_t>(kFiles))
        state.SkipWithError(("read " + std::to_string(songs) + " songs").c_str());
    state.counters["songs"] = static_cast<double>(songs);
}

/// What an ordinary program does: FileRef on each path in turn, the same tags and the length.
void runPlainTagLib(benchmark::State& state, const std::vector<QByteArray>& paths)
{
    size_t read = 0;
    for (auto _ : state) {
        if (g_cold) {
            state.PauseTiming();
            dropPageCache(state);
            state.ResumeTiming();
        }
        read = 0;
        for (const QByteArray& path : paths) {
            TagLib::FileRef ref(path.constData(), true, TagLib::AudioProperties::Average);
            if (ref.isNull())
                continue;
            const TagLib::PropertyMap tags = ref.file()->properties();
            benchmark::DoNotOptimize(tags.size());
            benchmark::DoNotOptimize(ref.tag()->title().size());
            if (ref.audioProperties())
                benchmark::DoNotOptimize(ref.audioProperties()->lengthInMilliseconds());
            ++read;
        }
    }
    if (read != paths.size())
        state.SkipWithError("TagLib could not read every file");
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0) {
            g_cold = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    const QString root = makeFixture();
    if (root.isEmpty()) {
        std::fprintf(stderr, "file_songs_bench: the media files could not be made\n");
        return 1;
    }
    std::vector<QByteArray> paths;
    for (const quillet::FoundMediaFile& file : quillet::findMediaFiles(root).Files)
        paths.push_back(QFile::encodeName(root) + '/' + file.RelativePath);
    if (!g_cold)
        warm(root);
    QTemporaryDir cacheHome;
    std::printf("%s, %u cores, %zu files\n", g_cold ? "cold (page cache dropped)" : "warm (page cache)",
                std::thread::hardware_concurrency(), paths.size());

    benchmark::RegisterBenchmark(
        "ReadFileSongs", [&](benchmark::State& state) { runReadFileSongs(state, root, false, cacheHome.path()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PlainTagLibLoop", [&](benchmark::State& state) { runPlainTagLib(state, paths); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "ReadFileSongsCached", [&](benchmark::State& state) { runReadFileSongs(state, root, true, cacheHome.path()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    quillet::bench::RatioReporter reporter;
    using Bound = quillet::bench::RatioReporter::Bound;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    const bool met = reporter.printRatio("ReadFileSongs", "PlainTagLibLoop", 0.5, Bound::AtMost);
    reporter.printRatio("ReadFileSongsCached", "PlainTagLibLoop", 0.5, Bound::AtMost);  // shown, not a target
    benchmark::Shutdown();
    return met ? 0 : 1;
}
