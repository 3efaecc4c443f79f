#include "browser/browser.h"

#include "library/caseless_key.h"

#include <QStringList>

#include <utility>

namespace quillet {

namespace {

std::size_t at(qint32 i) { return static_cast<std::size_t>(i); }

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

// Whether every word occurs in `inText`; an empty word (two spaces in a row) is found in any
// non-empty text. The words come from one split of the search text per pass.
bool allWordsIn(const QStringList& words, const QString& inText)
{
    for (const QString& word : words) {
        if (word.isEmpty()) {
            if (inText.isEmpty())
                return false;
        } else if (!inText.contains(word, Qt::CaseSensitive)) {
            return false;
        }
    }
    return true;
}

QStringList searchWords(const QString& findText)
{
    // A text without words (the empty string) matches everything.
    if (findText.isEmpty())
        return {};
    return findText.split(QLatin1Char(' '), Qt::KeepEmptyParts);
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

bool Browser::SplitSearch(const QString& FindText, const QString& InText)
{
    return allWordsIn(searchWords(FindText), InText);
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
    if (m_c.tbsFilter.selectedCaption() == kTabAllFiles) {
        m_s.Search = false;
        Clear(m_c.lstArtists.count() == 0);
    } else {
        DoSearch();
    }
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
    if (caption == kTabAllFiles && !m_s.SearchingText) {
        m_s.Search = false;
        Clear(m_c.lstArtists.count() == 0);
    } else {
        DoSearch();
    }
}

// ---------------------------------------------------------------------------------------------
// The search pass

// Remembers the current rows of the normal view as positions in Artists (the full library).
void Browser::rememberRowsFromMaps()
{
    const int artistRow = m_c.lstArtists.currentRow();
    const int albumRow = m_c.lstAlbums.currentRow();
    const int songRow = m_c.lstSongs.currentRow();
    m_s.ArtistRowIsAll = artistRow <= 0;
    m_s.AlbumRowIsAll = albumRow <= 0;
    m_s.SongRowIsAll = songRow <= 0;
    if (!m_s.ArtistRowIsAll)
        m_s.RememberedArtist = m_s.ArtistMap.at(at(artistRow));
    if (!m_s.AlbumRowIsAll) {
        m_s.RememberedAlbumArtist = m_s.AlbumMapArtist.at(at(albumRow));
        m_s.RememberedAlbum = m_s.AlbumMapAlbum.at(at(albumRow));
    }
    if (!m_s.SongRowIsAll) {
        const qint32 r = m_s.SongMapAlbumRow.at(at(songRow));
        m_s.RememberedSongArtist = m_s.AlbumMapArtist.at(at(r));
        m_s.RememberedSongAlbum = m_s.AlbumMapAlbum.at(at(r));
        m_s.RememberedSongTrack = m_s.SongMapTrack.at(at(songRow));
    }
}

ArtistList Browser::buildFilteredCopy(const QString& loweredText, const QString& caption)
{
    const QStringList words = searchWords(loweredText);
    const bool allFiles = caption == kTabAllFiles;
    const ArtistList& artists = m_library.Artists;
    ArtistList R;
    for (std::size_t a = 0; a < artists.size(); ++a) {
        m_c.eventPump.processEvents();
        const ArtistRecord& artist = artists[a];
        const bool A = allWordsIn(words, caselessKey(artist.Name));
        if (A && allFiles) {
            ArtistRecord copy = artist;
            for (std::size_t b = 0; b < copy.Albums.size(); ++b) {
                AlbumRecord& album = copy.Albums[b];
                album.SourceIndex = static_cast<qint32>(b);
                for (std::size_t t = 0; t < album.Tracks.size(); ++t)
                    album.Tracks[t].SourceIndex = static_cast<qint32>(t);
            }
            copy.SourceIndex = static_cast<qint32>(a);
            R.push_back(std::move(copy));
            continue;
        }
        ArtistRecord entered;
        entered.Name = artist.Name;
        for (std::size_t b = 0; b < artist.Albums.size(); ++b) {
            m_c.eventPump.processEvents();
            const AlbumRecord& album = artist.Albums[b];
            const bool B = A || allWordsIn(words, caselessKey(album.Name));
            if (B && allFiles) {
                AlbumRecord copy = album;
                for (std::size_t t = 0; t < copy.Tracks.size(); ++t)
                    copy.Tracks[t].SourceIndex = static_cast<qint32>(t);
                copy.SourceIndex = static_cast<qint32>(b);
                entered.Albums.push_back(std::move(copy));
                continue;
            }
            m_c.eventPump.processEvents();
            if (m_s.SearchRestart)
                break;  // the pass starts over: finish this artist quickly
            AlbumRecord kept;
            kept.Name = album.Name;
            for (std::size_t t = 0; t < album.Tracks.size(); ++t) {
                const TrackRecord& track = album.Tracks[t];
                if ((B || allWordsIn(words, caselessKey(track.Title))) && CorrectFiletype(track.Kind, caption)) {
                    TrackRecord copy = track;
                    copy.SourceIndex = static_cast<qint32>(t);
                    kept.Checked = kept.Checked || copy.Checked;
                    kept.Tracks.push_back(std::move(copy));
                }
            }
            if (!kept.Tracks.empty()) {
                kept.SourceIndex = static_cast<qint32>(b);
                entered.Albums.push_back(std::move(kept));
            }
        }
        if (!entered.Albums.empty()) {
            for (const AlbumRecord& album : entered.Albums)
                entered.Checked = entered.Checked || album.Checked;
            entered.SourceIndex = static_cast<qint32>(a);
            R.push_back(std::move(entered));
        }
    }
    return R;
}

void Browser::DoSearch()
{
    if (m_s.SearchRunning)
        return;  // never a pass inside a pass

    // 1. Remember the view.
    if (m_s.Search) {
        Clear(m_c.lstArtists.count() == 0);
    } else if (m_c.lstArtists.count() > 0) {
        rememberRowsFromMaps();
        m_s.Search = true;
    } else {
        m_s.ArtistRowIsAll = m_s.AlbumRowIsAll = m_s.SongRowIsAll = true;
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

    for (;;) {
        // 3. Save the maps that Clear puts back.
        m_s.SavedAlbumMapArtist = m_s.AlbumMapArtist;
        m_s.SavedAlbumMapAlbum = m_s.AlbumMapAlbum;
        m_s.SavedSongMapAlbumRow = m_s.SongMapAlbumRow;
        m_s.SavedSongMapTrack = m_s.SongMapTrack;
        m_s.SavedAllSongsTrack = m_s.AllSongsTrack;
        m_s.SavedAllSongsAlbumRow = m_s.AllSongsAlbumRow;
        m_s.SavedAllSongsCached = m_s.AllSongsCached;
        m_savedAllSongsTexts = m_allSongsTexts;

        // 4. Build the filtered copy.
        ArtistList R = buildFilteredCopy(caselessKey(m_s.SearchText), caption);

        // 5. Swap it in.
        const qint64 before = GetSelSongCount();
        m_s.OldArtists = std::move(m_library.Artists);
        m_library.Artists = std::move(R);
        m_s.FilteredViewShown = true;
        if (GetSelSongCount() < before)
            m_s.HiddenChecks = true;

        // 6. Typed over: start over with the box's text.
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
        Clear(true);  // puts the full library back; during a pass it neither writes back nor remembers
        if (!m_s.SearchingText && caption == kTabAllFiles) {
            // Nothing is left to filter by: back to the full library with the rows remembered
            // when the view began.
            m_c.Picture2.setEnabled(true);
            m_c.tbsFilter.setEnabled(true);
            m_s.ListsBusy = false;
            m_s.SearchRunning = false;
            releaseShownView();
            m_s.Search = false;
            refillFromFullLibrary();
            return;
        }
        m_s.ListsBusy = true;
    }

    // 7. The pass is over.
    m_c.Picture2.setEnabled(true);
    m_c.tbsFilter.setEnabled(true);
    m_s.ListsBusy = false;
    m_s.SearchRunning = false;
    releaseShownView();

    // 8. Nothing matched: empty, disabled lists and no message. The empty view's ticked count is
    // nought; keeping the previous view's would make the next recount (the end of a copy run)
    // subtract it from the library's total.
    if (m_library.Artists.empty()) {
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

    // 9. Fill the lists from the filtered copy, making the remembered items current again.
    m_s.ListsBusy = true;
    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs})
        list->setEnabled(true);
    m_c.lstArtists.setVisible(false);
    m_c.lstArtists.clear();
    BuildArtistList();
    FillArtistList();

    m_s.ArtistRefresh = true;
    m_s.RestoringRows = true;
    m_s.AllSongsCached = false;
    const ArtistList& artists = m_library.Artists;
    makeRememberedRowCurrent(m_c.lstArtists, m_s.ArtistMap.size(), m_s.ArtistRowIsAll, [&](int r) {
        return artists.at(at(m_s.ArtistMap.at(at(r)))).SourceIndex == m_s.RememberedArtist;
    });
    m_s.ListsBusy = false;
    lstArtists_Click();
    m_s.ListsBusy = true;

    makeRememberedRowCurrent(m_c.lstAlbums, m_s.AlbumMapAlbum.size(), m_s.AlbumRowIsAll, [&](int r) {
        return artists.at(at(m_s.AlbumMapArtist.at(at(r)))).SourceIndex == m_s.RememberedAlbumArtist
               && albumOfRow(r).SourceIndex == m_s.RememberedAlbum;
    });
    m_s.ListsBusy = false;
    lstAlbums_Click();
    m_s.ListsBusy = true;

    makeRememberedRowCurrent(m_c.lstSongs, m_s.SongMapTrack.size(), m_s.SongRowIsAll, [&](int s) {
        const qint32 r = m_s.SongMapAlbumRow.at(at(s));
        return artists.at(at(m_s.AlbumMapArtist.at(at(r)))).SourceIndex == m_s.RememberedSongArtist
               && albumOfRow(r).SourceIndex == m_s.RememberedSongAlbum
               && trackOfSongRow(s).SourceIndex == m_s.RememberedSongTrack;
    });
    m_s.RestoringRows = false;
    m_s.ListsBusy = false;
    lstSongs_Click();

    CalculateSize(true);
    m_c.lstArtists.setVisible(true);
    m_c.lstAlbums.setVisible(true);
    m_c.lstSongs.setVisible(true);
    updateCopyButton();
}

// ---------------------------------------------------------------------------------------------
// Leaving the filtered view

void Browser::UpdateOldArtists()
{
    // The write-back addresses OldArtists through the copy's SourceIndex fields, which only mean
    // something while the copy is shown.
    if (!m_s.FilteredViewShown || m_c.lstArtists.count() == 0)
        return;
    ArtistList& old = m_s.OldArtists;
    for (const ArtistRecord& A : m_library.Artists) {
        ArtistRecord& A2 = old.at(at(A.SourceIndex));
        A2.Checked = A.Checked;
        for (const AlbumRecord& B : A.Albums) {
            AlbumRecord& B2 = A2.Albums.at(at(B.SourceIndex));
            B2.Checked = B.Checked;
            for (const TrackRecord& T : B.Tracks)
                B2.Tracks.at(at(T.SourceIndex)).Checked = T.Checked;
        }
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
    const ArtistList& artists = m_library.Artists;
    // 1. Remember the rows (a restarting pass keeps those it remembered at its start).
    if (!m_s.SearchRunning) {
        if (m_s.FilteredViewShown) {
            UpdateOldArtists();
            if (NoFound) {
                m_s.ArtistRowIsAll = m_s.AlbumRowIsAll = m_s.SongRowIsAll = true;
            } else {
                const int artistRow = m_c.lstArtists.currentRow();
                const int albumRow = m_c.lstAlbums.currentRow();
                const int songRow = m_c.lstSongs.currentRow();
                m_s.ArtistRowIsAll = artistRow <= 0;
                m_s.AlbumRowIsAll = albumRow <= 0;
                m_s.SongRowIsAll = songRow <= 0;
                if (!m_s.ArtistRowIsAll)
                    m_s.RememberedArtist = artists.at(at(m_s.ArtistMap.at(at(artistRow)))).SourceIndex;
                if (!m_s.AlbumRowIsAll) {
                    m_s.RememberedAlbumArtist = artists.at(at(m_s.AlbumMapArtist.at(at(albumRow)))).SourceIndex;
                    m_s.RememberedAlbum = albumOfRow(albumRow).SourceIndex;
                }
                if (!m_s.SongRowIsAll) {
                    const qint32 r = m_s.SongMapAlbumRow.at(at(songRow));
                    m_s.RememberedSongArtist = artists.at(at(m_s.AlbumMapArtist.at(at(r)))).SourceIndex;
                    m_s.RememberedSongAlbum = albumOfRow(r).SourceIndex;
                    m_s.RememberedSongTrack = trackOfSongRow(songRow).SourceIndex;
                }
            }
        } else if (NoFound || m_c.lstArtists.count() == 0) {
            m_s.ArtistRowIsAll = m_s.AlbumRowIsAll = m_s.SongRowIsAll = true;
        } else {
            // No filtered view to end: Artists already is the full library.
            rememberRowsFromMaps();
        }
    }

    // 2-3. Put the full library back with the maps saved when the view began.
    if (m_s.FilteredViewShown) {
        // Nothing reads OldArtists once no filtered view is shown, so it is handed back whole.
        ArtistList shown = std::exchange(m_library.Artists, std::move(m_s.OldArtists));
        m_s.OldArtists.clear();
        if (m_s.Search && !m_s.SearchRunning) {
            // A pass begins, and until it refills the lists they show this view: a preview asked
            // for meanwhile reaches the song of its row through these.
            m_shownDuringPass.artists = std::move(shown);
            m_shownDuringPass.AlbumMapArtist = std::move(m_s.AlbumMapArtist);
            m_shownDuringPass.AlbumMapAlbum = std::move(m_s.AlbumMapAlbum);
            m_shownDuringPass.SongMapAlbumRow = std::move(m_s.SongMapAlbumRow);
            m_shownDuringPass.SongMapTrack = std::move(m_s.SongMapTrack);
            m_shownDuringPass.held = true;
        }
        m_s.FilteredViewShown = false;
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

    if (m_s.Search) {
        // 4. A pass goes on to build a new view and fills the lists itself.
        setListsEnabled(true);
        m_s.ListsBusy = false;
        return;
    }
    refillFromFullLibrary();
}

// Steps 4 to 7 of Clear: the lists refilled from the full library, the remembered items current.
void Browser::refillFromFullLibrary()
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
    makeRememberedRowCurrent(m_c.lstArtists, m_s.ArtistMap.size(), m_s.ArtistRowIsAll,
                             [&](int r) { return m_s.ArtistMap.at(at(r)) == m_s.RememberedArtist; });
    m_s.ListsBusy = false;
    lstArtists_Click();
    m_s.ListsBusy = true;

    makeRememberedRowCurrent(m_c.lstAlbums, m_s.AlbumMapAlbum.size(), m_s.AlbumRowIsAll, [&](int r) {
        return m_s.AlbumMapArtist.at(at(r)) == m_s.RememberedAlbumArtist
               && m_s.AlbumMapAlbum.at(at(r)) == m_s.RememberedAlbum;
    });
    m_s.ListsBusy = false;
    lstAlbums_Click();
    m_s.ListsBusy = true;

    m_c.lstSongs.setCurrentRow(0);
    if (!m_s.SongRowIsAll) {
        const int row = findSongRow(m_s.RememberedSongArtist, m_s.RememberedSongAlbum, m_s.RememberedSongTrack);
        if (row > 0)
            m_c.lstSongs.setCurrentRow(row);
    }
    m_s.RestoringRows = false;
    m_s.ListsBusy = false;
    lstSongs_Click();

    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs})
        list->setVisible(true);
    updateCopyButton();
    m_s.ListsBusy = false;
}

}  // namespace quillet
