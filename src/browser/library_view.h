// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/library_tree.h"

#include <optional>

namespace quillet {

/// The tree the three lists show: the library as loaded itself, or a filtered copy of it that
/// this view owns while a search or a type filter is in force. Owned by the browser; the loaded
/// library belongs to the load (window or command line), outlives the view and is never
/// replaced by it: only the ticks the user gives in a filtered view are written back into it.
class LibraryView {
  public:
    explicit LibraryView(Library& loaded) : m_loaded(loaded) {}
    LibraryView(const LibraryView&) = delete;
    LibraryView& operator=(const LibraryView&) = delete;

    /// The artists shown: the filtered copy while there is one, else the loaded library's.
    ArtistList& Artists() { return m_filtered ? *m_filtered : m_loaded.Artists; }
    const ArtistList& Artists() const { return m_filtered ? *m_filtered : m_loaded.Artists; }
    /// Whether the view is a filtered copy (whose records name their places in the loaded
    /// library through their SourceIndex fields).
    bool filtered() const { return m_filtered.has_value(); }

    /// Shows `copy`, made from the loaded library, in place of whatever was shown.
    void showFiltered(ArtistList copy) { m_filtered = std::move(copy); }
    /// Shows the loaded library again; the filtered copy, if any, is let go.
    void showLoaded() { m_filtered.reset(); }

    /// The place in the loaded library of shown artist `a`, of album `b` of it and of track `t`
    /// of that album.
    qint32 loadedArtist(qint32 a) const;
    qint32 loadedAlbum(qint32 a, qint32 b) const;
    qint32 loadedTrack(qint32 a, qint32 b, qint32 t) const;

  private:
    Library& m_loaded;
    std::optional<ArtistList> m_filtered;
};

}  // namespace quillet
