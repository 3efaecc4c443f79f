// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/file_song.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet {

/// The songs read from one iPod's files at its last reading, kept in the user's cache folder so
/// that the next reading of the same iPod reads only the files that changed. One file per iPod
/// (by its deviceIdentity), in a versioned binary format with a checksum; a file that is missing,
/// damaged, of another format version or of another iPod loads as an empty cache, never as an
/// error. Owns its songs.
class FileSongCache {
  public:
    /// The format version; a cache written by another is ignored (and rewritten).
    static constexpr quint32 kVersion = 1;

    /// The folder the caches are kept in: the generic cache location's "quillet" folder
    /// ($XDG_CACHE_HOME/quillet, else ~/.cache/quillet).
    static QString defaultFolder();
    /// The cache file of the iPod `identity` in `folder`.
    static QString fileName(const QString& folder, const QString& identity);

    /// The cache of `identity` in `folder`; empty when there is none that can be used.
    static FileSongCache load(const QString& folder, const QString& identity);
    /// Writes `songs` as the cache of `identity` in `folder`, creating the folder, atomically (a
    /// temporary file renamed over the old cache). False when it cannot be written; whoever reads
    /// songs then simply reads them all again the next time.
    static bool save(const QString& folder, const QString& identity, const std::vector<FileSong>& songs);

    /// The song cached for the file at `path` when the file's size and modification time are
    /// still those it had when it was read; null otherwise.
    const FileSong* find(const QString& path, qint64 size, qint64 modifiedNs) const;
    qsizetype size() const { return static_cast<qsizetype>(m_songs.size()); }

  private:
    std::vector<FileSong> m_songs;
    QHash<QString, qsizetype> m_byPath;
};

}  // namespace quillet
