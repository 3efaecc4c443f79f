// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_reader.h"

#include "library/device_path.h"
#include "library/device_time.h"
#include "library/error.h"
#include "library/itunesdb_blocks.h"
#include "library/itunesdb_file.h"
#include "library/itunesdb_stream.h"
#include "library/itunesdb_walk.h"
#include "library/library_files.h"
#include "library/library_loading.h"
#include "library/library_tree.h"
#include "library/play_counts.h"
#include "library/reader_host.h"
#include "library/regular_file.h"

#include <QFile>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace quillet {

namespace {

/// Whether two looks at the database show the same file unchanged: the same file (not one
/// renamed over it), of the same size, last modified at the same moment.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Error loadInto(const QString& root, Library& library, ReaderHost& host, const detail::ITunesDBReadOptions& options)
{
    library.TrackCount = 0;
    library.TotalSize = 0;
    library.Details.clear();
    library.Playlists.clear();
    library.OwnSpellings.clear();

    const std::optional<QString> path = locateOnDevice(root, options.relative);
    if (!path)
        return Error::of(ErrorNumber::FileNotFound);
    // Only a regular file is read: a FIFO in its place would block, a character device never end.
    RegularFile opened;
    if (Error error = opened.open(*path)) {
        if (error.number == ErrorNumber::PathFileAccessError)
            error.description += QStringLiteral(": ") + *path;
        return error;
    }
    const struct stat openedInfo = opened.info();
    const int fd = opened.release();  // the stream takes it over
    const DeviceClock clock;
    Error error;
    {
        DatabaseFile file(openITunesDBStream(fd, options.inflatedLimit), options.blockSize);
        error = checkDatabaseHeader(file, *path);
        if (!error)
            error = walkITunesDB(file, root, library, host, clock, options.details);
        // A database written or replaced while it was read may hold half of each version: the
        // load says so, whatever the walk made of it.
        struct stat now {};
        struct stat named {};
        if (::fstat(fd, &now) != 0 || !sameFile(openedInfo, now)
            || ::stat(QFile::encodeName(*path).constData(), &named) != 0 || !sameFile(openedInfo, named))
            error = Error::of(ErrorNumber::InputPastEndOfFile);
    }
    if (options.details)
        mergePlayCounts(readPlayCounts(root), library.Details, clock);
    return error;
}

}  // namespace

namespace detail {

void loadITunesDBWith(const QString& root, Library& library, ReaderHost& host, const ITunesDBReadOptions& options)
{
    beginLoading(library, host);
    const Error error = loadInto(root, library, host, options);
    endLoading(library, host, error);
}

void loadITunesDBInBlocks(const QString& root, Library& library, ReaderHost& host, qsizetype blockSize)
{
    ITunesDBReadOptions options;
    options.blockSize = blockSize;
    loadITunesDBWith(root, library, host, options);
}

}  // namespace detail

void LoadITunesDB(const QString& root, Library& library, ReaderHost& host)
{
    detail::loadITunesDBWith(root, library, host, {});
}

void LoadITunesCDB(const QString& root, Library& library, ReaderHost& host)
{
    detail::ITunesDBReadOptions options;
    options.relative = kITunesCDBRelative;
    detail::loadITunesDBWith(root, library, host, options);
}

void LoadITunesDBWithoutDetails(const QString& root, Library& library, ReaderHost& host, bool compressed)
{
    detail::ITunesDBReadOptions options;
    if (compressed)
        options.relative = kITunesCDBRelative;
    options.details = false;
    detail::loadITunesDBWith(root, library, host, options);
}

}  // namespace quillet
