// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/file_song.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

namespace quillet {

struct MediaFileScan;

/// How readFileSongs reads: its feedback, its stop and where it keeps what it read.
struct FileSongsOptions {
    /// Called on the caller's thread, as the reading goes on, with how many of the files found
    /// have been read (songs from the cache count as read at once); last with both equal unless
    /// the reading was stopped. May be empty.
    std::function<void(qint64 read, qint64 found)> progress;
    /// Set from any thread to end the reading early; not owned. May be null.
    const std::atomic<bool>* stop = nullptr;
    /// Threads that read tags; 0 for one per core.
    int threads = 0;
    /// Whether songs are taken from and kept in the cache of the iPod.
    bool useCache = true;
    /// The folder the cache is kept in; empty for FileSongCache::defaultFolder().
    QString cacheFolder;
};

/// What readFileSongs read: the songs by Path in the byte order of the names on disk (the same
/// list for two readings of the same files), and how many files were passed over, by why.
struct FileSongsResult {
    std::vector<FileSong> Songs;
    qint32 SkippedLinks = 0;
    qint32 SkippedSpecial = 0;
    qint32 SkippedUnreadable = 0;  // folders and files that could not be opened or read
    qint32 FromCache = 0;          // songs taken from the cache, their files unchanged
    qint32 TagsRead = 0;           // files whose tags were read this time
    bool Cancelled = false;        // stopped early: Songs holds those read until then
};

/// The songs of the iPod at `root` read from their own files (findMediaFiles, then
/// readFileSong for each), for an iPod whose database is missing or cannot be read. The tags
/// are read on several threads; a file whose size and modification time are those the iPod's
/// cache (keyed by deviceIdentity) remembers is not read again, and the cache is rewritten when
/// anything changed. A cache that cannot be read or written is no error: the songs are read
/// then. Never writes to the iPod.
FileSongsResult readFileSongs(const QString& root, const FileSongsOptions& options = {});

/// readFileSongs for the files of `scan` only (findMediaFiles' result, or a part of it in the
/// same order): for a caller that has already walked the Music folders and wants the songs of
/// some of their files, such as those the database does not list.
FileSongsResult readFileSongs(const QString& root, const MediaFileScan& scan, const FileSongsOptions& options);

}  // namespace quillet
