// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "library/library_tree.h"

#include <QHash>
#include <QString>
#include <vector>

namespace quillet {

/// The one way a library tree groups its tracks: an artist is the first one whose name has the
/// track's artist's caseless key, an album the first of that artist's albums with the album's
/// key, each made at the end of its list when there is none. Every reader of the library (the
/// iTunesDB, the SQLite library, the songs read from their files) places its tracks through it.
/// Holds the look-up tables of the tree it was made over, which it does not own and which must
/// change only through it while it is in use.
class GroupIndex {
  public:
    /// Indexes the artists and albums already in `artists`; with `indexExisting` false, for a
    /// tree about to be emptied and built anew, begins without groups.
    explicit GroupIndex(ArtistList& artists, bool indexExisting = true);

    /// The artist named `name` ignoring case (`name` is kUnknown when the track has none); made
    /// with that name at the end of the list when there is none. `made` tells which.
    size_t artistOf(const QString& name, bool* made = nullptr);
    /// The album named `name` of artist `artist` ignoring case, as artistOf.
    size_t albumOf(size_t artist, const QString& name, bool* made = nullptr);

    /// Forgets the tree's groups, for a tree emptied to be built anew.
    void clear();

  private:
    ArtistList& m_artists;
    QHash<QString, size_t> m_artistOfKey;              // caseless key -> first artist with it
    std::vector<QHash<QString, size_t>> m_albumOfKey;  // per artist: caseless key -> first album
};

}  // namespace quillet
