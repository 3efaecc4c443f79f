// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "browser/tick_share.h"

#include "browser/browser.h"

#include <algorithm>

namespace quillet {
namespace {

/// Counts the songs of albums as they go by and says which share they make.
class ShareCount {
  public:
    // A song counts as ticked only if its album is ticked too; the songs of an unticked album
    // still raise the total. Two ticked songs of three in a ticked album, plus two in an unticked
    // one, make 2 of 5: Some.
    void add(const AlbumRecord& album, ConstShownTracks tracks)
    {
        for (const TrackRecord& track : tracks) {
            ++m_total;
            m_ticked += album.Checked && track.Checked ? 1 : 0;
        }
    }
    TickShare share() const
    {
        // Tested first because with no songs both counts are 0, which would otherwise pass for
        // All.
        if (m_ticked == 0)
            return TickShare::None;
        return m_ticked == m_total ? TickShare::All : TickShare::Some;
    }

  private:
    long long m_total = 0;
    long long m_ticked = 0;
};

bool inMap(const RowMap& map, int row)
{
    return row >= 0 && static_cast<size_t>(row) < map.size();
}

}  // namespace

// Row 0 sums the artists of all the rows after it; another row counts its own artist. A row
// outside the map adds nothing, so the result is None.
TickShare artistRowShare(const Browser& browser, int row)
{
    const LibraryView& view = browser.view();
    const ArtistList& artists = view.Artists();
    const RowMap& map = browser.state().ArtistMap;
    ShareCount count;
    const auto addArtist = [&](qint32 index) {
        // A map entry that points to no artist is passed over.
        if (index < 0 || static_cast<size_t>(index) >= artists.size())
            return;
        const std::vector<AlbumRecord>& albums = artists[static_cast<size_t>(index)].Albums;
        for (size_t b = 0; b < albums.size(); ++b)
            count.add(albums[b], view.tracks(index, static_cast<qint32>(b)));
    };
    if (row == 0) {
        for (size_t r = 1; r < map.size(); ++r)
            addArtist(map[r]);
    } else if (inMap(map, row)) {
        addArtist(map[static_cast<size_t>(row)]);
    }
    return count.share();
}

TickShare albumRowShare(const Browser& browser, int row)
{
    const LibraryView& view = browser.view();
    const ArtistList& artists = view.Artists();
    const BrowserState& s = browser.state();
    ShareCount count;
    // Reads both maps unchecked, so callers must keep r below rows.
    const auto addAlbum = [&](size_t r) {
        const qint32 artist = s.AlbumMapArtist[r];
        const qint32 album = s.AlbumMapAlbum[r];
        // The artist is checked first, since the album's bound comes from that artist's list.
        if (artist < 0 || static_cast<size_t>(artist) >= artists.size())
            return;
        const auto& albums = artists[static_cast<size_t>(artist)].Albums;
        if (album >= 0 && static_cast<size_t>(album) < albums.size())
            count.add(albums[static_cast<size_t>(album)], view.tracks(artist, album));
    };
    // One row takes its artist and album from two parallel maps; the shorter one sets the limit.
    const size_t rows = std::min(s.AlbumMapArtist.size(), s.AlbumMapAlbum.size());
    if (row == 0) {
        for (size_t r = 1; r < rows; ++r)
            addAlbum(r);
    } else if (row > 0 && static_cast<size_t>(row) < rows) {
        addAlbum(static_cast<size_t>(row));
    }
    return count.share();
}

}  // namespace quillet
