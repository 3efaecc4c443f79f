// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/library_tree.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace quillet {

/// The tracks one album of a LibraryView shows, in their order: every track of an album of the
/// loaded library, or some of them. Its elements are the loaded library's own records, so a tick
/// given through it is the loaded library's tick. A small value that points into the library:
/// valid until the view or the library changes.
template <typename Track> class TrackRange {
  public:
    /// All `count` tracks at `tracks`, or, with `places`, the `count` tracks at those places.
    TrackRange(Track* tracks, std::size_t count, const qint32* places)
        : m_tracks(tracks), m_places(places), m_count(count)
    {
    }

    /// A read-only range over the tracks of one that may write them.
    template <typename Other,
              typename = std::enable_if_t<std::is_same_v<const Other, Track> && !std::is_const_v<Other>>>
    TrackRange(const TrackRange<Other>& other)
        : m_tracks(other.m_tracks), m_places(other.m_places), m_count(other.m_count)
    {
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Track& operator[](std::size_t i) const { return m_tracks[loadedIndex(i)]; }
    Track& at(std::size_t i) const
    {
        if (i >= m_count)
            throw std::out_of_range("TrackRange::at");
        return (*this)[i];
    }
    /// The place of shown track `i` among the tracks of its album in the loaded library.
    std::size_t loadedIndex(std::size_t i) const { return m_places ? static_cast<std::size_t>(m_places[i]) : i; }

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Track>;
        using difference_type = std::ptrdiff_t;
        using pointer = Track*;
        using reference = Track&;

        iterator() = default;
        iterator(Track* tracks, const qint32* places, std::size_t i) : m_tracks(tracks), m_places(places), m_i(i) {}
        Track& operator*() const { return m_tracks[m_places ? static_cast<std::size_t>(m_places[m_i]) : m_i]; }
        Track* operator->() const { return &**this; }
        iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++m_i;
            return before;
        }
        bool operator==(const iterator& other) const { return m_i == other.m_i; }

      private:
        Track* m_tracks = nullptr;
        const qint32* m_places = nullptr;
        std::size_t m_i = 0;
    };
    iterator begin() const { return iterator(m_tracks, m_places, 0); }
    iterator end() const { return iterator(m_tracks, m_places, m_count); }

  private:
    template <typename> friend class TrackRange;

    Track* m_tracks;
    const qint32* m_places;  // null: the first m_count tracks, in order
    std::size_t m_count;
};

using ShownTracks = TrackRange<TrackRecord>;
using ConstShownTracks = TrackRange<const TrackRecord>;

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
