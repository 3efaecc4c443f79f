// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"
#include "browser/library_view.h"
#include "browser/sort_order.h"
#include "library/library_tree.h"

#include <QString>

#include <vector>

class QLocale;

namespace quillet {

using RowMap = std::vector<qint32>;  // element 0 belongs to the All row; element r to list row r

/// The browser's state, under the names the window's documents give it. Everything starts
/// False, 0 or empty. Read it through Browser::state(); only the browser writes it, apart from
/// the few setters of Browser that the load and the copy run use.
struct BrowserState {
    // Row maps, into the view shown. ArtistMap(r): index into Artists of artist row r. AlbumMapArtist(r),
    // AlbumMapAlbum(r): artist index and album index of album row r. SongMapAlbumRow(s): album
    // row of song row s; SongMapTrack(s): index of its track in that album's Tracks.
    RowMap ArtistMap{0};
    RowMap AlbumMapArtist{0};
    RowMap AlbumMapAlbum{0};
    RowMap SongMapAlbumRow{0};
    RowMap SongMapTrack{0};

    // Cached song maps of the whole-library song list (both All rows current).
    RowMap AllSongsTrack{0};
    RowMap AllSongsAlbumRow{0};
    bool AllSongsCached = false;

    // The maps of the loaded library, copied as a pass swaps a filtered view in; Clear puts them
    // back.
    RowMap SavedAlbumMapArtist{0};
    RowMap SavedAlbumMapAlbum{0};
    RowMap SavedSongMapAlbumRow{0};
    RowMap SavedSongMapTrack{0};
    RowMap SavedAllSongsTrack{0};
    RowMap SavedAllSongsAlbumRow{0};
    bool SavedAllSongsCached = false;

    // The linked lists.
    bool ListsBusy = false;      // re-entrancy guard of the three lists; a plain flag
    qint32 LastArtistRow = 0;    // artist row whose albums the album list shows
    qint32 LastAlbumRow = 0;     // album row whose songs the song list shows
    bool ArtistRefresh = false;  // refill the album list even if the artist row is unchanged
    bool AlbumRefresh = false;   // refill the song list even if the album row is unchanged
    bool RestoringRows = false;  // rows are placed by code: no remembering, no chaining
    bool RestoreSong = false;    // make the remembered song current after the next song fill

    // Remembered rows: positions (artist, album, track indexes) of items to make current again.
    bool ArtistRowIsAll = false;
    bool AlbumRowIsAll = false;
    bool SongRowIsAll = false;
    qint32 RememberedArtist = 0;
    qint32 RememberedAlbumArtist = 0;
    qint32 RememberedAlbum = 0;
    qint32 RememberedSongArtist = 0;
    qint32 RememberedSongAlbum = 0;
    qint32 RememberedSongTrack = 0;

    // The filtered view.
    bool Search = false;         // a filtered view is shown (by text, by type or both)
    bool SearchingText = false;  // a text search is in force
    QString SearchText;          // the text searched for
    bool SearchRunning = false;  // a search pass is running
    bool SearchRestart = false;  // the box changed (or Search/Clear was pressed) during a pass
    bool HiddenChecks = false;   // ticked tracks exist outside the filtered view

    // The type filter.
    QString LastTab;              // caption of the tab whose view was last set up
    bool IgnoreTabClick = false;  // the tab strip's click does nothing

    // The selection summary.
    double SelectedSize = 0;        // bytes of all ticked tracks of the full library
    double SearchSelectedSize = 0;  // ticked bytes of the filtered view at the previous count
};

/// The three linked check-box lists of the main window and everything behind them: their order,
/// the rules that keep ticks consistent, the filtered view built by a search or a type filter,
/// the return to the full library, and the selection summary. Headless: it drives the window's
/// controls through the ports of browser_ports.h. It reads the library as loaded and writes its
/// ticks; what the lists show is its own LibraryView: that library, or a filtered copy of it.
/// The window owns the controls and the loaded library; both outlive the browser.
///
/// The handlers (lstArtists_Click, cmdSearch_Click, ...) are public: the window connects the
/// controls' signals to them (the lists, search box and tab strip are wired by the constructor
/// through their ports' notifications; the buttons and lblSearch by the window).
class Browser {
  public:
    /// `collationLocale` orders the artist list and the songs of several albums (the window
    /// passes QLocale::system(); tests pin en_US).
    Browser(Library& library, const BrowserControls& controls, const QLocale& collationLocale);
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    const BrowserState& state() const { return m_s; }
    /// The library as loaded (in the program's documents OldArtists, while a view is filtered).
    const Library& library() const { return m_library; }
    /// The tree the lists show.
    const LibraryView& view() const { return m_view; }
    /// The track shown in song row `row` (the preview plays its Path); nullptr for the All row,
    /// for no row (-1) and for a row the song list does not have. A search pass leaves the view
    /// and its maps as the lists show them until it refills the lists, so during a pass it is
    /// still the track that row shows.
    const TrackRecord* songOfRow(int row) const;

    // ---- Library load and the emptied view (used by the device subsystem) ----

    /// The browser's part of resetting for a newly chosen iPod, before its library is read:
    /// lists enabled and emptied, full-name line emptied, Copy and Clear disabled, the search
    /// ended and the box emptied, the first tab selected by code, the whole-library song list
    /// marked stale. A new iPod never brings back the old one: the filtered view is forgotten,
    /// `LastTab` becomes "All Files" and `HiddenChecks` is cleared.
    void resetForLoad();
    /// After the reader has filled the library: "No music found." (lists, search and Clear
    /// disabled, tabs inert) when `TrackCount` < 1; otherwise "Building lists...", the artist
    /// list with its All row current, the album and song lists (the whole library, whose song
    /// order is then cached), the selection summary, search box and Search button enabled and the
    /// focus in the artist list. The caller sets the mouse pointer back afterwards.
    void showLoadedLibrary();
    /// The rescan's emptying of the view when the loaded iPod is gone: status and full-name line
    /// emptied, lists emptied and disabled, Copy, Search, Clear and the box disabled, the box
    /// emptied, the search ended, the first tab selected with `IgnoreTabClick` left set.
    void emptyView();
    void setIgnoreTabClick(bool ignore) { m_s.IgnoreTabClick = ignore; }

    // ---- Used by the copy run ----

    /// The browser's share of disabling the window for a copy run: the tab strip, the three
    /// lists, the search box and the Search and Clear buttons.
    void DisableControls();
    /// Enables them again; Clear only when a text search is in force.
    void EnableControls();

    // ---- Artist list and sorting ----

    /// Orders the artists shown by name (rule B) into `ArtistMap`.
    void BuildArtistList();
    /// The artist list fill: the emptied artist list gets one row per ArtistMap entry, ticked
    /// from the artist's Checked, headed by its All row (ticked when every other row is).
    void FillArtistList();
    /// Marks the cached whole-library song list as stale (a load does this before reading).
    void InvalidateAllSongs()
    {
        m_s.AllSongsCached = false;
        m_allAlbumsCached = false;
    }
    /// Orders the albums of artist `Artist` (or of all artists when `All`) by name (rule A) into
    /// the album maps; equal names keep the visiting order.
    void SortAlbums(bool All, qint32 Artist = 0);
    /// Orders the tracks of album row `AlbumListIndex` by track number, then title (rule A), into
    /// the song maps. Only AllAlbums = False exists.
    void SortTracks(bool AllAlbums, qint32 AlbumListIndex = 0);
    /// Orders every track of every album row by title (rule B) into the song maps.
    void SortTracks5();

    // ---- Album and song lists ----

    void lstArtists_Click();
    void lstAlbums_Click();
    void lstSongs_Click();
    /// The noun of the song list's All row for the selected tab: " Item", " Song", " Video".
    QString GetCorrectName() const;
    /// Fits `Text` into the full-name label, shortened with "..." and whole as the tool-tip.
    void AdjustText(QString Text);
    /// For the window's resize handler, after it changed the label's width: fits the whole line
    /// last given to AdjustText again. (Fitting the shown caption instead would leave a line cut
    /// at a narrow width cut after the window is widened again.)
    void refitFullName() { AdjustText(m_fullName); }

    // ---- Ticks ----

    void lstArtists_ItemCheck(int Item);
    void lstAlbums_ItemCheck(int Item);
    void lstSongs_ItemCheck(int Item);
    void UpdateArtistCheck(int AlbumRow);
    /// Number of ticked tracks shown.
    qint64 GetSelSongCount() const;

    // ---- Search ----

    void txtSearch_Change();
    void cmdSearch_Click();
    bool AllowSearch() const;
    void DoSearch();
    void cmdClear_Click();
    void txtSearch_GotFocus();
    void txtSearch_LostFocus();
    void lblSearch_Click();

    // ---- Leaving the filtered view ----

    /// Writes the filtered view's ticks back into the loaded library and ticks the albums and
    /// artists above them there. Does nothing unless a filtered view is shown and the artist list
    /// has rows. The copy run calls it first: it copies from the loaded library.
    void UpdateOldArtists();
    /// Ends the filtered view: ticks written back, current rows remembered, the loaded library
    /// shown again with its saved maps; refills the lists unless `Search` is still set.
    void Clear(bool NoFound = false);

    // ---- Type filter ----

    void tbsFilter_Click();

    // ---- Selection summary ----

    /// Recounts the ticked bytes; writes "Selected: x of y" and the gauge. With GetSearchTFS
    /// only records the filtered view's starting count.
    void CalculateSize(bool GetSearchTFS);
    /// "0 KB", "1.5 MB", "1.04 GB": powers of two, every step truncated.
    static QString GetSizeInText(double Bytes);

  private:
    ArtistList& Artists() { return m_view.Artists(); }
    const ArtistList& Artists() const { return m_view.Artists(); }
    const AlbumRecord& albumOfRow(int albumRow) const;
    AlbumRecord& albumOfRow(int albumRow);
    ConstShownTracks tracksOfRow(int albumRow) const;
    ShownTracks tracksOfRow(int albumRow);
    TrackRecord& trackOfSongRow(int songRow);
    const TrackRecord& trackOfSongRow(int songRow) const;

    static void fillWithAllRow(CheckListPort& list, QStringList& texts, std::vector<bool>& ticks, const QString& noun);
    int findSongRow(qint32 artist, qint32 album, qint32 track) const;
    void appendWholeListTicks(std::vector<bool>& ticks) const;
    void rememberCurrentSong(int songRow);
    void applyParentAllRowRule(CheckListPort& list);
    struct CurrentRows {
        int artist;
        int album;
        int song;
    };
    CurrentRows beginTickHandler();
    void finishTickHandler(const CurrentRows& rows, CheckListPort& ticked);
    void updateCopyButton();
    void refilterOrClear();
    void showLoadedView();
    void saveLoadedMaps();
    void refillLists();
    void rememberRows(bool none);
    FilteredCopy buildFilteredCopy(const QString& loweredText, const QString& caption);
    void setListsEnabled(bool enabled);

    Library& m_library;  // as loaded
    LibraryView m_view;  // as shown
    BrowserControls m_c;
    SortedListOrder m_listSort;  // lstSort
    BrowserState m_s;
    QString m_fullName;  // the whole line last given to AdjustText
    // Row texts of the cached whole-library song list (All row first), valid with AllSongsCached,
    // so that returning to both All rows does not gather every title again; and their copy
    // saved with the other maps of the loaded library.
    QStringList m_allSongsTexts;
    QStringList m_savedAllSongsTexts;
    // The filtered view shown kept every track of the loaded library (so it has its rows).
    bool m_viewHoldsAll = false;
    // The album maps of the loaded library's All artist row, kept from its last order for a
    // filtered view that kept every track; valid with m_allAlbumsCached, until the next load.
    RowMap m_allAlbumsArtist;
    RowMap m_allAlbumsAlbum;
    bool m_allAlbumsCached = false;
};

/// Row 0 of a list: "All (", n, noun, "s" unless n is 1, ")".
QString AllRowText(qsizetype n, const QString& noun);

}  // namespace quillet
