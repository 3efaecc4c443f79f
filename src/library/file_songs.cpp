// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/file_songs.h"

#include "library/device_identity.h"
#include "library/file_song_cache.h"
#include "library/file_song_reader.h"
#include "library/media_file_scan.h"
#include "library/regular_file.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace quillet {

namespace {

/// The folders of one reading thread's files, opened from the iPod's root one component at a
/// time and never through a link, as the walk that found them did. The files come in path order,
/// so the folder of the last one is kept open for the next. Owns its descriptors.
class FolderOpener {
  public:
    explicit FolderOpener(int root) : m_root(root) {}
    ~FolderOpener() { closeLast(); }
    FolderOpener(const FolderOpener&) = delete;
    FolderOpener& operator=(const FolderOpener&) = delete;

    /// The folder `path` (relative to the root), open; -1 when it cannot be opened.
    int open(const QByteArray& path)
    {
        if (m_fd >= 0 && path == m_path)
            return m_fd;
        closeLast();
        int fd = ::dup(m_root);
        for (const QByteArray& part : path.split('/')) {
            if (fd < 0)
                break;
            const int inner =
                ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
            ::close(fd);
            fd = inner;
        }
        m_fd = fd;
        m_path = path;
        return m_fd;
    }

  private:
    void closeLast()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_root;
    int m_fd = -1;
    QByteArray m_path;
};

/// What one file's reading gave: a song, or the file was passed over.
struct Outcome {
    bool done = false;
    bool unreadable = false;
};

void readOne(FolderOpener& folders, const FoundMediaFile& found, FileSong& song, Outcome& outcome,
             const std::atomic<bool>* stop)
{
    const qsizetype slash = found.RelativePath.lastIndexOf('/');
    const int folder = folders.open(found.RelativePath.left(slash));
    RegularFile file;
    if (folder < 0 || file.openInFolder(folder, found.RelativePath.mid(slash + 1))) {
        outcome.unreadable = true;
        outcome.done = true;
        return;
    }
    const Error error = readFileSong(file, QFile::decodeName(found.RelativePath), song, stop);
    if (error && error.systemError == ECANCELED)
        return;  // not done: given up
    outcome.unreadable = error.isError();
    outcome.done = true;
}

}  // namespace

FileSongsResult readFileSongs(const QString& root, const FileSongsOptions& options)
{
    return readFileSongs(root, findMediaFiles(root, options.stop), options);
}

FileSongsResult readFileSongs(const QString& root, const MediaFileScan& scan, const FileSongsOptions& options)
{
    FileSongsResult result;
    const std::atomic<bool>* stop = options.stop;
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };

    result.SkippedLinks = scan.SkippedLinks;
    result.SkippedSpecial = scan.SkippedSpecial;
    result.SkippedUnreadable = scan.SkippedUnreadable;
    const auto found = static_cast<qint64>(scan.Files.size());

    const QString cacheFolder = options.cacheFolder.isEmpty() ? FileSongCache::defaultFolder() : options.cacheFolder;
    QString identity;
    FileSongCache cache;
    if (options.useCache) {
        identity = deviceIdentity(root);
        cache = FileSongCache::load(cacheFolder, identity);
    }

    // Each file's song is read into its own place, so that the list keeps the walk's order
    // whichever thread reads it.
    std::vector<FileSong> songs(scan.Files.size());
    std::vector<Outcome> outcomes(scan.Files.size());
    std::vector<size_t> toRead;
    for (size_t i = 0; i < scan.Files.size(); ++i) {
        const FoundMediaFile& file = scan.Files[i];
        const FileSong* cached =
            options.useCache ? cache.find(QFile::decodeName(file.RelativePath), file.Size, file.ModifiedNs) : nullptr;
        if (cached) {
            songs[i] = *cached;
            outcomes[i].done = true;
            ++result.FromCache;
        } else {
            toRead.push_back(i);
        }
    }

    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::mutex mutex;
    std::condition_variable changed;
    qint64 read = result.FromCache;  // guarded by mutex
    size_t running = 0;              // guarded by mutex
    std::atomic<size_t> next{0};
    const auto work = [&] {
        FolderOpener folders(rootFd);
        for (;;) {
            const size_t at = next.fetch_add(1, std::memory_order_relaxed);
            if (at >= toRead.size() || stopped())
                break;
            const size_t i = toRead[at];
            readOne(folders, scan.Files[i], songs[i], outcomes[i], stop);
            std::lock_guard<std::mutex> lock(mutex);
            ++read;
            changed.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_one();
    };

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = options.threads > 0 ? static_cast<size_t>(options.threads) : cores;
    const size_t threadCount = std::min(wanted, toRead.size());
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    {
        std::unique_lock<std::mutex> lock(mutex);
        running = threadCount;
        for (size_t t = 0; t < threadCount; ++t)
            threads.emplace_back(work);
        // The progress is told here, on the caller's thread, as often as the count has moved
        // when this thread wakes: never once per file when the files come faster.
        std::optional<qint64> shown;
        for (;;) {
            if (!shown || *shown != read) {
                shown = read;
                if (options.progress) {
                    lock.unlock();
                    options.progress(*shown, found);
                    lock.lock();
                }
                continue;
            }
            if (running == 0)
                break;
            changed.wait(lock, [&] { return read != *shown || running == 0; });
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (rootFd >= 0)
        ::close(rootFd);

    result.Cancelled = scan.Cancelled || stopped();
    result.Songs.reserve(songs.size());
    for (size_t i = 0; i < songs.size(); ++i) {
        if (!outcomes[i].done)
            continue;
        if (outcomes[i].unreadable) {
            ++result.SkippedUnreadable;
            continue;
        }
        result.Songs.push_back(std::move(songs[i]));
    }
    result.TagsRead = static_cast<qint32>(result.Songs.size()) - result.FromCache;

    // Rewritten when anything changed: a file read anew, or one the cache had that is gone.
    if (options.useCache && (result.TagsRead > 0 || cache.size() != result.FromCache))
        FileSongCache::save(cacheFolder, identity, result.Songs);
    return result;
}

}  // namespace quillet
