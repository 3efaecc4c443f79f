// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/library_view.h"

namespace quillet {

namespace {
// Translates positions in the shown tree into the loaded library. Without a filtered copy they
// pass straight through; with one, SourceIndex leads to the loaded artist and album, and Places
// picks the tracks.
std::size_t at(qint32 i)
{
    return static_cast<std::size_t>(i);
}
}  // namespace

// The range is built on pointers into the loaded tracks and, when filtered, into the copy's
// Places, so showFiltered() or showLoaded() ends the use of a range taken earlier.
template <typename Range> Range LibraryView::tracksOf(qint32 a, qint32 b) const
{
    if (!m_filtered) {
        std::vector<TrackRecord>& tracks = m_loaded.Artists.at(at(a)).Albums.at(at(b)).Tracks;
        return Range(tracks.data(), tracks.size(), nullptr);
    }
    const ArtistRecord& artist = m_filtered->Artists.at(at(a));
    const AlbumRecord& album = artist.Albums.at(at(b));
    std::vector<TrackRecord>& tracks =
        m_loaded.Artists.at(at(artist.SourceIndex)).Albums.at(at(album.SourceIndex)).Tracks;
    const std::vector<qint32>& places = m_filtered->Places.at(at(a)).at(at(b));
    // An empty list stands for the whole album, so it cannot express an album showing no tracks.
    // Places {0, 4} gives a range of size 2.
    if (places.empty())
        return Range(tracks.data(), tracks.size(), nullptr);
    return Range(tracks.data(), places.size(), places.data());
}

ShownTracks LibraryView::tracks(qint32 a, qint32 b)
{
    return tracksOf<ShownTracks>(a, b);
}

ConstShownTracks LibraryView::tracks(qint32 a, qint32 b) const
{
    return tracksOf<ConstShownTracks>(a, b);
}

qint64 LibraryView::tickedTrackCount() const
{
    if (!m_filtered)
        return quillet::tickedTrackCount(m_loaded.Artists);
    qint64 ticked = 0;
    const ArtistList& artists = m_filtered->Artists;
    // Walks the copy, so ticked tracks that the filter hides are not counted.
    for (std::size_t a = 0; a < artists.size(); ++a)
        for (std::size_t b = 0; b < artists[a].Albums.size(); ++b)
            for (const TrackRecord& track : tracks(static_cast<qint32>(a), static_cast<qint32>(b)))
                ticked += track.Checked ? 1 : 0;
    return ticked;
}

qint32 LibraryView::loadedArtist(qint32 a) const
{
    return m_filtered ? m_filtered->Artists.at(at(a)).SourceIndex : a;
}

qint32 LibraryView::loadedAlbum(qint32 a, qint32 b) const
{
    return m_filtered ? m_filtered->Artists.at(at(a)).Albums.at(at(b)).SourceIndex : b;
}

qint32 LibraryView::loadedTrack(qint32 a, qint32 b, qint32 t) const
{
    if (!m_filtered)
        return t;
    const std::vector<qint32>& places = m_filtered->Places.at(at(a)).at(at(b));
    // With places {2, 5}, t = 1 gives 5.
    return places.empty() ? t : places.at(at(t));
}

}  // namespace quillet
