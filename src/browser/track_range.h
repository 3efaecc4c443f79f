// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/library_tree.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>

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
    std::size_t loadedIndex(std::size_t i) const { return placeOf(m_places, i); }

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Track>;
        using difference_type = std::ptrdiff_t;
        using pointer = Track*;
        using reference = Track&;

        iterator() = default;
        iterator(Track* tracks, const qint32* places, std::size_t i) : m_tracks(tracks), m_places(places), m_i(i) {}
        Track& operator*() const { return m_tracks[placeOf(m_places, m_i)]; }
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

    // Shown track i's place among the album's tracks: its own index when every track is shown.
    static std::size_t placeOf(const qint32* places, std::size_t i)
    {
        return places ? static_cast<std::size_t>(places[i]) : i;
    }

    Track* m_tracks;
    const qint32* m_places;  // null: the first m_count tracks, in order
    std::size_t m_count;
};

using ShownTracks = TrackRange<TrackRecord>;
using ConstShownTracks = TrackRange<const TrackRecord>;

}  // namespace quillet
