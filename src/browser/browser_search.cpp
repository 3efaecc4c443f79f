// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/browser.h"

#include "browser/search_words.h"
#include "library/caseless_key.h"

#include <QStringList>

#include <utility>

namespace quillet {

namespace {

std::size_t at(qint32 i)
{
    return static_cast<std::size_t>(i);
}

// Makes row 0 of `list` current, then, unless the All row is the one remembered, the first row
// from 1 to rowCount - 1 that `isRemembered` picks. Each write raises the list's click.
template <typename IsRemembered>
void makeRememberedRowCurrent(CheckListPort& list, std::size_t rowCount, bool allRowRemembered,
                              IsRemembered isRemembered)
{
    list.setCurrentRow(0);
    if (allRowRemembered)
        return;
    for (std::size_t r = 1; r < rowCount; ++r) {
        if (isRemembered(static_cast<int>(r))) {
            list.setCurrentRow(static_cast<int>(r));
            return;
        }
    }
}

// A copy of `album`, at `place` in its artist, that shows all its tracks: its name and tick.
// The tracks are not copied: the view shows the loaded album's own.
AlbumRecord wholeAlbum(const AlbumRecord& album, qint32 place)
{
    AlbumRecord copy;
    copy.Name = album.Name;
    copy.Checked = album.Checked;
    copy.SourceIndex = place;
    return copy;
}

// Whether `copy`, a filtered copy of `loaded`, kept every artist, album and track. A filter
// only leaves things out and keeps the order of what it keeps, so a copy of the same shape has
// every record at the place it has in `loaded`.
bool holdsEveryTrack(const FilteredCopy& copy, const ArtistList& loaded)
{
    if (copy.Artists.size() != loaded.size())
        return false;
    for (std::size_t a = 0; a < copy.Artists.size(); ++a) {
        if (copy.Artists[a].Albums.size() != loaded[a].Albums.size())
            return false;
        for (const std::vector<qint32>& places : copy.Places[a])
            if (!places.empty())  // some of the album's tracks only
                return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Starting a search

void Browser::txtSearch_Change()
{
    if (m_s.SearchRunning) {
        m_s.SearchRestart = true;
        return;
    }
    cmdSearch_Click();
}

void Browser::cmdSearch_Click()
{
    // A pass reads and replaces Artists: a click during one only asks it to start over.
    if (m_s.SearchRunning) {
        m_s.SearchRestart = true;
        return;
    }
    m_c.txtSearch.setFocus();
    if (AllowSearch()) {
        m_s.SearchingText = true;
        m_s.SearchText = m_c.txtSearch.text();
        DoSearch();
    } else if (m_s.Search) {
        cmdClear_Click();
    }
}

bool Browser::AllowSearch() const
{
    const QString text = m_c.txtSearch.text();
    for (QChar ch : text)
        if (ch != QLatin1Char(' '))
            return true;
    return false;
}

void Browser::txtSearch_GotFocus()
{
    m_c.txtSearch.selectAll();
}

void Browser::txtSearch_LostFocus()
{
    m_c.cmdSearch.setDefault(false);
}

void Browser::lblSearch_Click()
{
    m_c.txtSearch.setFocus();
}

void Browser::cmdClear_Click()
{
    if (m_s.SearchRunning) {
        m_s.SearchRestart = true;
        return;
    }
    m_c.txtSearch.setFocus();
    m_c.cmdClear.setEnabled(false);
    if (!m_s.Search)
        return;
    m_s.SearchingText = false;
    m_s.SearchText.clear();
    refilterOrClear();
}

// ---------------------------------------------------------------------------------------------
// The type filter

void Browser::tbsFilter_Click()
{
    // The strip is disabled during a pass; a click arriving anyway must not start a second one.
    if (m_s.IgnoreTabClick || m_s.SearchRunning)
        return;
    if (m_s.LastTab.isEmpty())
        m_s.LastTab = kTabAllFiles;
    const QString caption = m_c.tbsFilter.selectedCaption();
    if (caption == m_s.LastTab)
        return;
    m_s.LastTab = caption;
    refilterOrClear();
}

// The end of the Clear button and of the tab strip: with neither a text nor a type to filter
// by, the loaded library comes back; otherwise a pass builds the view anew.
void Browser::refilterOrClear()
{
    if (m_c.tbsFilter.selectedCaption() == kTabAllFiles && !m_s.SearchingText) {
        m_s.Search = false;
        Clear(m_c.lstArtists.count() == 0);
    } else {
        DoSearch();
    }
}

// ---------------------------------------------------------------------------------------------
// The search pass

// Remembers the current rows as places in the loaded library, or the All rows when `none` is
// set or the lists are empty.
void Browser::rememberRows(bool none)
{
    if (none || m_c.lstArtists.count() == 0) {
        m_s.ArtistRowIsAll = m_s.AlbumRowIsAll = m_s.SongRowIsAll = true;
        return;
    }
    const int artistRow = m_c.lstArtists.currentRow();
    const int albumRow = m_c.lstAlbums.currentRow();
    const int songRow = m_c.lstSongs.currentRow();
    m_s.ArtistRowIsAll = artistRow <= 0;
    m_s.AlbumRowIsAll = albumRow <= 0;
    m_s.SongRowIsAll = songRow <= 0;
    if (!m_s.ArtistRowIsAll)
        m_s.RememberedArtist = m_view.loadedArtist(m_s.ArtistMap.at(at(artistRow)));
    if (!m_s.AlbumRowIsAll) {
        const qint32 a = m_s.AlbumMapArtist.at(at(albumRow));
        m_s.RememberedAlbumArtist = m_view.loadedArtist(a);
        m_s.RememberedAlbum = m_view.loadedAlbum(a, m_s.AlbumMapAlbum.at(at(albumRow)));
    }
    if (!m_s.SongRowIsAll) {
        const qint32 r = m_s.SongMapAlbumRow.at(at(songRow));
        const qint32 a = m_s.AlbumMapArtist.at(at(r));
        const qint32 b = m_s.AlbumMapAlbum.at(at(r));
        m_s.RememberedSongArtist = m_view.loadedArtist(a);
        m_s.RememberedSongAlbum = m_view.loadedAlbum(a, b);
        m_s.RememberedSongTrack = m_view.loadedTrack(a, b, m_s.SongMapTrack.at(at(songRow)));
    }
}

FilteredCopy Browser::buildFilteredCopy(const QString& keyedText, const QString& caption)
{
    const QStringList words = searchWords(keyedText);
    const bool allFiles = caption == kTabAllFiles;
    const ArtistList& artists = m_library.Artists;  // as loaded, with the view's ticks written back
    FilteredCopy R;
    R.Artists.reserve(artists.size());
    R.Places.reserve(artists.size());
    for (std::size_t a = 0; a < artists.size(); ++a) {
        m_c.eventPump.processEvents();
        const ArtistRecord& artist = artists[a];
        const bool A = allWordsIn(words, caselessKey(artist.Name));
        if (A && allFiles) {
            ArtistRecord copy;
            copy.Name = artist.Name;
            copy.Checked = artist.Checked;
            copy.SourceIndex = static_cast<qint32>(a);
            copy.Albums.reserve(artist.Albums.size());
            for (std::size_t b = 0; b < artist.Albums.size(); ++b)
                copy.Albums.push_back(wholeAlbum(artist.Albums[b], static_cast<qint32>(b)));
            R.Artists.push_back(std::move(copy));
            R.Places.emplace_back(artist.Albums.size());
            continue;
        }
        ArtistRecord entered;
        entered.Name = artist.Name;
        std::vector<std::vector<qint32>> enteredPlaces;
        for (std::size_t b = 0; b < artist.Albums.size(); ++b) {
            m_c.eventPump.processEvents();
            const AlbumRecord& album = artist.Albums[b];
            const bool B = A || allWordsIn(words, caselessKey(album.Name));
            if (B && allFiles) {
                entered.Albums.push_back(wholeAlbum(album, static_cast<qint32>(b)));
                enteredPlaces.emplace_back();
                continue;
            }
            m_c.eventPump.processEvents();
            if (m_s.SearchRestart)
                break;  // the pass starts over: finish this artist quickly
            AlbumRecord kept;
            kept.Name = album.Name;
            std::vector<qint32> places;
            for (std::size_t t = 0; t < album.Tracks.size(); ++t) {
                const TrackRecord& track = album.Tracks[t];
                if ((B || allWordsIn(words, caselessKey(track.Title))) && CorrectFiletype(track.Kind, caption)) {
                    kept.Checked = kept.Checked || track.Checked;
                    places.push_back(static_cast<qint32>(t));
                }
            }
            if (!places.empty()) {
                kept.SourceIndex = static_cast<qint32>(b);
                entered.Albums.push_back(std::move(kept));
                // Every track kept is the album shown whole, which needs no list of places.
                if (places.size() == album.Tracks.size())
                    places = {};
                enteredPlaces.push_back(std::move(places));
            }
        }
        if (!entered.Albums.empty()) {
            for (const AlbumRecord& album : entered.Albums)
                entered.Checked = entered.Checked || album.Checked;
            entered.SourceIndex = static_cast<qint32>(a);
            R.Artists.push_back(std::move(entered));
            R.Places.push_back(std::move(enteredPlaces));
        }
    }
    return R;
}

void Browser::DoSearch()
{
    if (m_s.SearchRunning)
        return;  // never a pass inside a pass

    // 1. Remember the view. A filtered view shown gives its ticks back to the loaded library,
    // which the pass filters; it stays shown, with its maps, until the pass swaps the next in.
    if (m_s.Search) {
        UpdateOldArtists();
        rememberRows(m_c.lstArtists.count() == 0);
        setListsEnabled(true);
    } else {
        rememberRows(false);
        m_s.Search = true;
    }

    // 2. The pass holds the lists and keeps the iPod chooser and the tabs away.
    m_s.SearchRunning = true;
    m_s.ListsBusy = true;
    m_c.cmdClear.setEnabled(m_s.SearchingText);
    m_c.Picture2.setEnabled(false);
    m_c.tbsFilter.setEnabled(false);
    // The strip is disabled for the pass, so its caption cannot change under it.
    const QString caption = m_c.tbsFilter.selectedCaption();

    FilteredCopy R;
    for (;;) {
        // 3. Build the filtered copy of the loaded library.
        R = buildFilteredCopy(caselessKey(m_s.SearchText), caption);

        // 4. Typed over: start over with the box's text.
        if (!m_s.SearchRestart)
            break;
        m_s.SearchRestart = false;
        if (AllowSearch()) {
            m_s.SearchingText = true;
            m_s.SearchText = m_c.txtSearch.text();
        } else {
            // A box that became blank ends the text search, as it does outside a pass.
            m_s.SearchingText = false;
            m_s.SearchText.clear();
        }
        m_c.cmdClear.setEnabled(m_s.SearchingText);
        if (!m_s.SearchingText && caption == kTabAllFiles) {
            // Nothing is left to filter by: back to the loaded library with the rows remembered
            // when the view began.
            m_c.Picture2.setEnabled(true);
            m_c.tbsFilter.setEnabled(true);
            m_s.ListsBusy = false;
            m_s.SearchRunning = false;
            m_s.Search = false;
            showLoadedView();
            refillLists();
            return;
        }
    }

    // 5. Swap it in, the loaded library's maps saved for Clear.
    showLoadedView();
    saveLoadedMaps();
    const bool holdsAll = holdsEveryTrack(R, m_library.Artists);
    m_view.showFiltered(std::move(R));
    m_viewHoldsAll = holdsAll;
    // A view of every track shows every tick: nothing ticked is hidden.
    m_s.HiddenChecks = !m_viewHoldsAll && m_view.tickedTrackCount() < tickedTrackCount(m_library.Artists);

    // 6. The pass is over.
    m_c.Picture2.setEnabled(true);
    m_c.tbsFilter.setEnabled(true);
    m_s.ListsBusy = false;
    m_s.SearchRunning = false;

    // 7. Nothing matched: empty, disabled lists and no message. The empty view's ticked count is
    // nought; keeping the previous view's would make the next recount (the end of a copy run)
    // subtract it from the library's total.
    if (Artists().empty()) {
        m_s.SearchSelectedSize = 0;
        m_s.ListsBusy = true;
        for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs}) {
            list->clear();
            list->setEnabled(false);
        }
        m_s.ListsBusy = false;
        AdjustText(QString());  // no song is shown any more: the full-name line goes too
        return;
    }

    // 8. Fill the lists from the filtered copy, making the remembered items current again.
    m_s.AllSongsCached = false;
    refillLists();
    CalculateSize(true);
}

// ---------------------------------------------------------------------------------------------
// Leaving the filtered view

void Browser::UpdateOldArtists()
{
    // The write-back addresses the loaded library through the copy's SourceIndex fields, which only mean
    // something while the copy is shown. The tracks' ticks are there already: the view shows the
    // loaded library's own tracks; the copy's artists and albums have ticks of their own.
    if (!m_view.filtered() || m_c.lstArtists.count() == 0)
        return;
    ArtistList& old = m_library.Artists;
    for (const ArtistRecord& A : Artists()) {
        ArtistRecord& A2 = old.at(at(A.SourceIndex));
        A2.Checked = A.Checked;
        for (const AlbumRecord& B : A.Albums)
            A2.Albums.at(at(B.SourceIndex)).Checked = B.Checked;
    }
    // Tick upwards: an album with a ticked track, an artist with such an album. Never untick.
    for (ArtistRecord& artist : old) {
        bool anyAlbum = false;
        for (AlbumRecord& album : artist.Albums) {
            for (const TrackRecord& track : album.Tracks) {
                if (track.Checked) {
                    album.Checked = true;
                    anyAlbum = true;
                    break;
                }
            }
        }
        if (anyAlbum)
            artist.Checked = true;
    }
}

void Browser::Clear(bool NoFound)
{
    // 1. Remember the rows (a restarting pass keeps those it remembered at its start).
    if (!m_s.SearchRunning) {
        UpdateOldArtists();
        rememberRows(NoFound);
    }

    // 2-3. Show the loaded library again with the maps saved when the view began.
    showLoadedView();

    if (m_s.Search) {
        // 4. A pass goes on to build a new view and fills the lists itself.
        setListsEnabled(true);
        m_s.ListsBusy = false;
        return;
    }
    refillLists();
}

// The loaded library shown again, with the maps saved as the filtered view was swapped in.
// Nothing when no filtered view is shown.
void Browser::showLoadedView()
{
    if (!m_view.filtered())
        return;
    m_view.showLoaded();
    m_viewHoldsAll = false;
    m_s.HiddenChecks = false;
    m_s.AlbumMapArtist = m_s.SavedAlbumMapArtist;
    m_s.AlbumMapAlbum = m_s.SavedAlbumMapAlbum;
    m_s.SongMapAlbumRow = m_s.SavedSongMapAlbumRow;
    m_s.SongMapTrack = m_s.SavedSongMapTrack;
    m_s.AllSongsTrack = m_s.SavedAllSongsTrack;
    m_s.AllSongsAlbumRow = m_s.SavedAllSongsAlbumRow;
    m_s.AllSongsCached = m_s.SavedAllSongsCached;
    m_allSongsTexts = std::move(m_savedAllSongsTexts);  // unshared, so the next fill writes in place
    m_savedAllSongsTexts.clear();
}

// The maps of the loaded library, shown now, kept for showLoadedView.
void Browser::saveLoadedMaps()
{
    m_s.SavedAlbumMapArtist = m_s.AlbumMapArtist;
    m_s.SavedAlbumMapAlbum = m_s.AlbumMapAlbum;
    m_s.SavedSongMapAlbumRow = m_s.SongMapAlbumRow;
    m_s.SavedSongMapTrack = m_s.SongMapTrack;
    m_s.SavedAllSongsTrack = m_s.AllSongsTrack;
    m_s.SavedAllSongsAlbumRow = m_s.AllSongsAlbumRow;
    m_s.SavedAllSongsCached = m_s.AllSongsCached;
    m_savedAllSongsTexts = m_allSongsTexts;
}

// The three lists filled from the view shown, the remembered items (places in the loaded
// library) made current again: the end of a search pass and of Clear.
void Browser::refillLists()
{
    m_s.ListsBusy = true;
    setListsEnabled(true);
    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs}) {
        list->setVisible(false);
        list->clear();
    }
    BuildArtistList();
    FillArtistList();

    m_s.ArtistRefresh = true;
    m_s.RestoringRows = true;
    makeRememberedRowCurrent(m_c.lstArtists, m_s.ArtistMap.size(), m_s.ArtistRowIsAll, [&](int r) {
        return m_view.loadedArtist(m_s.ArtistMap.at(at(r))) == m_s.RememberedArtist;
    });
    m_s.ListsBusy = false;
    lstArtists_Click();
    m_s.ListsBusy = true;

    makeRememberedRowCurrent(m_c.lstAlbums, m_s.AlbumMapAlbum.size(), m_s.AlbumRowIsAll, [&](int r) {
        const qint32 a = m_s.AlbumMapArtist.at(at(r));
        return m_view.loadedArtist(a) == m_s.RememberedAlbumArtist
               && m_view.loadedAlbum(a, m_s.AlbumMapAlbum.at(at(r))) == m_s.RememberedAlbum;
    });
    m_s.ListsBusy = false;
    lstAlbums_Click();
    m_s.ListsBusy = true;

    makeRememberedRowCurrent(m_c.lstSongs, m_s.SongMapTrack.size(), m_s.SongRowIsAll, [&](int s) {
        const qint32 r = m_s.SongMapAlbumRow.at(at(s));
        const qint32 a = m_s.AlbumMapArtist.at(at(r));
        const qint32 b = m_s.AlbumMapAlbum.at(at(r));
        return m_view.loadedArtist(a) == m_s.RememberedSongArtist && m_view.loadedAlbum(a, b) == m_s.RememberedSongAlbum
               && m_view.loadedTrack(a, b, m_s.SongMapTrack.at(at(s))) == m_s.RememberedSongTrack;
    });
    m_s.RestoringRows = false;
    m_s.ListsBusy = false;
    lstSongs_Click();

    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs})
        list->setVisible(true);
    updateCopyButton();
}

}  // namespace quillet
