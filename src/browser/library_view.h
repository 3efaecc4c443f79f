// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/track_range.h"
#include "library/library_tree.h"

#include <optional>
#include <vector>

namespace quillet {

/// A filtered copy of the loaded library, as a search pass builds it: the artists and albums
/// kept, each naming its place in the loaded library through SourceIndex, and the tracks each
/// album shows, named by their places in its album of the loaded library. The tracks themselves
/// are not copied.
struct FilteredCopy {
    ArtistList Artists;  // their albums hold no tracks of their own
    /// Places[a][b]: the places, among the tracks of the loaded album that album b of artist a
    /// stands for, of the tracks it shows; empty when it shows them all.
    std::vector<std::vector<std::vector<qint32>>> Places;
};

/// The tree the three lists show: the library as loaded itself, or a filtered copy of it that
/// this view owns while a search or a type filter is in force. Owned by the browser; the loaded
/// library belongs to the load (window or command line), outlives the view and is never
/// replaced by it. The tracks shown are always the loaded library's own, so a tick given in a
/// filtered view is at once the loaded library's; only the ticks of the copy's albums and
/// artists are the view's own until they are written back.
class LibraryView {
  public:
    explicit LibraryView(Library& loaded) : m_loaded(loaded) {}
    LibraryView(const LibraryView&) = delete;
    LibraryView& operator=(const LibraryView&) = delete;

    /// The artists and albums shown: the filtered copy's while there is one, else the loaded
    /// library's. Their tracks are read through tracks(): a filtered copy's albums hold none.
    ArtistList& Artists() { return m_filtered ? m_filtered->Artists : m_loaded.Artists; }
    const ArtistList& Artists() const { return m_filtered ? m_filtered->Artists : m_loaded.Artists; }
    /// Whether the view is a filtered copy (whose records name their places in the loaded
    /// library through their SourceIndex fields).
    bool filtered() const { return m_filtered.has_value(); }

    /// The tracks shown of album `b` of shown artist `a`.
    ShownTracks tracks(qint32 a, qint32 b);
    ConstShownTracks tracks(qint32 a, qint32 b) const;
    /// The number of ticked tracks shown.
    qint64 tickedTrackCount() const;

    /// Shows `copy`, made from the loaded library, in place of whatever was shown.
    void showFiltered(FilteredCopy copy) { m_filtered = std::move(copy); }
    /// Shows the loaded library again; the filtered copy, if any, is let go.
    void showLoaded() { m_filtered.reset(); }

    /// The place in the loaded library of shown artist `a`, of album `b` of it and of track `t`
    /// of that album.
    qint32 loadedArtist(qint32 a) const;
    qint32 loadedAlbum(qint32 a, qint32 b) const;
    qint32 loadedTrack(qint32 a, qint32 b, qint32 t) const;

  private:
    // Both tracks(): the loaded library is reached through a reference, whatever this view's
    // constness.
    template <typename Range> Range tracksOf(qint32 a, qint32 b) const;

    Library& m_loaded;
    std::optional<FilteredCopy> m_filtered;
};

}  // namespace quillet
