// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/browser.h"

#include "browser/prefetch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quillet {

namespace {

const QString kNounArtist = QStringLiteral(" Artist");
const QString kNounAlbum = QStringLiteral(" Album");
const QString kNounItem = QStringLiteral(" Item");
const QString kNounSong = QStringLiteral(" Song");
const QString kNounVideo = QStringLiteral(" Video");

// Indexes of the maps and the tree are signed like the rows they come from; a negative one turns
// into a huge index that .at() rejects.
std::size_t at(qint32 i)
{
    return static_cast<std::size_t>(i);
}

}  // namespace

QString AllRowText(qsizetype n, const QString& noun)
{
    // Each noun's row is one text per language, its count deciding the grammar; a single one
    // has a text of its own, so that the English texts stay exactly "All (1 Artist)".
    struct NounTexts {
        const QString& noun;
        const char* one;
        const char* many;
    };
    static const NounTexts texts[] = {
        {kNounArtist, QT_TRANSLATE_NOOP("Browser", "All (1 Artist)"),
         QT_TRANSLATE_N_NOOP("Browser", "All (%n Artists)")},
        {kNounAlbum, QT_TRANSLATE_NOOP("Browser", "All (1 Album)"), QT_TRANSLATE_N_NOOP("Browser", "All (%n Albums)")},
        {kNounItem, QT_TRANSLATE_NOOP("Browser", "All (1 Item)"), QT_TRANSLATE_N_NOOP("Browser", "All (%n Items)")},
        {kNounSong, QT_TRANSLATE_NOOP("Browser", "All (1 Song)"), QT_TRANSLATE_N_NOOP("Browser", "All (%n Songs)")},
        {kNounVideo, QT_TRANSLATE_NOOP("Browser", "All (1 Video)"), QT_TRANSLATE_N_NOOP("Browser", "All (%n Videos)")},
    };
    for (const NounTexts& t : texts) {
        if (t.noun != noun)
            continue;
        if (n == 1)
            return QCoreApplication::translate("Browser", t.one);
        return QCoreApplication::translate("Browser", t.many, "", static_cast<int>(n));
    }
    return QStringLiteral("All (") + QString::number(n) + noun + (n == 1 ? QString() : QStringLiteral("s"))
           + QStringLiteral(")");
}

Browser::Browser(Library& library, const BrowserControls& controls, const QLocale& collationLocale)
    : m_library(library), m_view(library), m_c(controls), m_listSort(collationLocale)
{
    m_c.lstArtists.setNotifications([this] { lstArtists_Click(); }, [this](int row) { lstArtists_ItemCheck(row); });
    m_c.lstAlbums.setNotifications([this] { lstAlbums_Click(); }, [this](int row) { lstAlbums_ItemCheck(row); });
    // The song list's click behaviour is the full-name line.
    m_c.lstSongs.setNotifications([this] { lstSongs_Click(); }, [this](int row) { lstSongs_ItemCheck(row); });
    m_c.tbsFilter.setNotifications([this] { tbsFilter_Click(); });
    m_c.txtSearch.setNotifications([this] { txtSearch_Change(); }, [this] { txtSearch_GotFocus(); },
                                   [this] { txtSearch_LostFocus(); });
}

// ---------------------------------------------------------------------------------------------
// Tree look-ups through the row maps

AlbumRecord& Browser::albumOfRow(int albumRow)
{
    const std::size_t r = at(albumRow);
    return Artists().at(at(m_s.AlbumMapArtist.at(r))).Albums.at(at(m_s.AlbumMapAlbum.at(r)));
}

const AlbumRecord& Browser::albumOfRow(int albumRow) const
{
    const std::size_t r = at(albumRow);
    return Artists().at(at(m_s.AlbumMapArtist.at(r))).Albums.at(at(m_s.AlbumMapAlbum.at(r)));
}

ShownTracks Browser::tracksOfRow(int albumRow)
{
    const std::size_t r = at(albumRow);
    return m_view.tracks(m_s.AlbumMapArtist.at(r), m_s.AlbumMapAlbum.at(r));
}

ConstShownTracks Browser::tracksOfRow(int albumRow) const
{
    const std::size_t r = at(albumRow);
    return m_view.tracks(m_s.AlbumMapArtist.at(r), m_s.AlbumMapAlbum.at(r));
}

TrackRecord& Browser::trackOfSongRow(int songRow)
{
    const std::size_t s = at(songRow);
    return tracksOfRow(m_s.SongMapAlbumRow.at(s)).at(at(m_s.SongMapTrack.at(s)));
}

const TrackRecord& Browser::trackOfSongRow(int songRow) const
{
    const std::size_t s = at(songRow);
    return tracksOfRow(m_s.SongMapAlbumRow.at(s)).at(at(m_s.SongMapTrack.at(s)));
}

const TrackRecord* Browser::songOfRow(int row) const
{
    if (row < 1 || row >= m_c.lstSongs.count() || static_cast<std::size_t>(row) >= m_s.SongMapTrack.size())
        return nullptr;
    return &trackOfSongRow(row);
}

// ---------------------------------------------------------------------------------------------
// Load, emptied view, copy run

void Browser::resetForLoad()
{
    const bool wasBusy = m_s.ListsBusy;
    m_s.ListsBusy = true;
    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs}) {
        list->setEnabled(true);
        list->clear();
    }
    m_s.ListsBusy = wasBusy;
    m_c.lblFullName.setCaption(QString());
    m_c.lblFullName.setToolTip(QString());
    m_c.cmdCopy.setEnabled(false);
    m_c.cmdClear.setEnabled(false);
    m_s.Search = false;
    m_s.SearchingText = false;
    m_s.SearchText.clear();
    m_c.txtSearch.setText(QString());
    m_s.IgnoreTabClick = true;
    m_c.tbsFilter.selectFirstTab();
    m_s.IgnoreTabClick = false;
    // The new library replaces the tree whole: nothing of an earlier filtered view may come back.
    m_s.LastTab = kTabAllFiles;
    m_view.showLoaded();
    m_viewHoldsAll = false;
    m_s.HiddenChecks = false;
    m_s.AllSongsCached = false;
    m_allAlbumsCached = false;
    m_allSongsTexts.clear();
    m_savedAllSongsTexts.clear();
    m_s.RestoreSong = false;
}

void Browser::showLoadedLibrary()
{
    if (m_library.TrackCount < 1) {
        m_s.IgnoreTabClick = true;
        setListsEnabled(false);
        m_c.cmdSearch.setEnabled(false);
        m_c.cmdClear.setEnabled(false);
        m_c.txtSearch.setEnabled(false);
        m_c.lblMessage.setText(QCoreApplication::translate("Browser", "No music found."));
        return;
    }
    m_c.lblMessage.setText(QCoreApplication::translate("Browser", "Building lists..."));
    m_c.lblMessage.repaintNow();

    m_s.ListsBusy = true;
    m_c.lstArtists.setVisible(false);
    m_c.lstArtists.clear();
    BuildArtistList();
    FillArtistList();
    m_c.lstArtists.setCurrentRow(0);  // a freshly filled list starts on its All row
    m_c.lstArtists.setVisible(true);
    m_s.ListsBusy = false;

    m_s.ArtistRefresh = true;
    lstArtists_Click();
    CalculateSize(false);
    m_c.txtSearch.setEnabled(true);
    m_c.cmdSearch.setEnabled(true);
    m_c.lstArtists.setFocus();
}

void Browser::emptyView()
{
    m_c.lblMessage.setText(QString());
    m_c.lblFullName.setCaption(QString());
    m_c.lblFullName.setToolTip(QString());
    const bool wasBusy = m_s.ListsBusy;
    m_s.ListsBusy = true;
    for (CheckListPort* list : {&m_c.lstArtists, &m_c.lstAlbums, &m_c.lstSongs}) {
        list->clear();
        list->setEnabled(false);
    }
    m_s.ListsBusy = wasBusy;
    m_c.cmdCopy.setEnabled(false);
    m_c.cmdSearch.setEnabled(false);
    m_c.cmdClear.setEnabled(false);
    m_c.txtSearch.setEnabled(false);
    // Emptying the box raises its change notification; with a search still in force that would
    // end the search and refill the lists just emptied. The emptied view has no search.
    m_s.Search = false;
    m_s.SearchingText = false;
    m_s.SearchText.clear();
    m_s.IgnoreTabClick = true;
    m_c.txtSearch.setText(QString());
    m_c.tbsFilter.selectFirstTab();
}

void Browser::setListsEnabled(bool enabled)
{
    m_c.lstArtists.setEnabled(enabled);
    m_c.lstAlbums.setEnabled(enabled);
    m_c.lstSongs.setEnabled(enabled);
}

void Browser::DisableControls()
{
    m_c.tbsFilter.setEnabled(false);
    setListsEnabled(false);
    m_c.txtSearch.setEnabled(false);
    m_c.cmdSearch.setEnabled(false);
    m_c.cmdClear.setEnabled(false);
}

void Browser::EnableControls()
{
    m_c.tbsFilter.setEnabled(true);
    setListsEnabled(true);
    m_c.txtSearch.setEnabled(true);
    m_c.cmdSearch.setEnabled(true);
    m_c.cmdClear.setEnabled(m_s.SearchingText);
}

// ---------------------------------------------------------------------------------------------
// Artist list and sorting

void Browser::BuildArtistList()
{
    const ArtistList& artists = Artists();
    std::vector<const QString*> names;
    std::vector<qint32> numbers;
    names.reserve(artists.size());
    numbers.reserve(artists.size());
    for (std::size_t i = 0; i < artists.size(); ++i) {
        names.push_back(&artists[i].Name);
        numbers.push_back(static_cast<qint32>(i));
    }
    const std::vector<qint32> order = m_listSort.order(names, numbers);
    m_s.ArtistMap.assign(1, 0);
    m_s.ArtistMap.insert(m_s.ArtistMap.end(), order.begin(), order.end());
}

void Browser::FillArtistList()
{
    QStringList texts;
    std::vector<bool> ticks;
    texts.reserve(static_cast<qsizetype>(m_s.ArtistMap.size()));
    ticks.reserve(m_s.ArtistMap.size());
    texts.append(QString());
    ticks.push_back(false);
    for (std::size_t r = 1; r < m_s.ArtistMap.size(); ++r) {
        const ArtistRecord& artist = Artists().at(at(m_s.ArtistMap[r]));
        texts.append(artist.Name);
        ticks.push_back(artist.Checked);
    }
    fillWithAllRow(m_c.lstArtists, texts, ticks, kNounArtist);
}

// `texts` and `ticks` hold a placeholder at 0 for the All row, then the rows.
void Browser::fillWithAllRow(CheckListPort& list, QStringList& texts, std::vector<bool>& ticks, const QString& noun)
{
    const qsizetype n = texts.size() - 1;
    const auto ticked = std::count(ticks.begin() + 1, ticks.end(), true);
    // Written only when it differs: a cached list shared with the saved copy would otherwise
    // be copied whole just to write the text it already has.
    const QString allRow = AllRowText(n, noun);
    if (std::as_const(texts)[0] != allRow)
        texts[0] = allRow;
    // Ticked exactly when every other row is: the count of ticked rows equals the rows minus one.
    ticks[0] = ticked == n;
    list.setRows(texts, ticks);
}

void Browser::SortAlbums(bool All, qint32 Artist)
{
    if (All && m_viewHoldsAll && m_allAlbumsCached) {
        // A filtered view that kept every track lists every album where the loaded library does.
        m_s.AlbumMapArtist = m_allAlbumsArtist;
        m_s.AlbumMapAlbum = m_allAlbumsAlbum;
        return;
    }
    struct Entry {
        qint32 artist;
        qint32 album;
        QString lowered;
    };
    std::vector<Entry> entries;
    const ArtistList& artists = Artists();
    auto visit = [&](std::size_t a) {
        const std::vector<AlbumRecord>& albums = artists.at(a).Albums;
        for (std::size_t b = 0; b < albums.size(); ++b)
            entries.push_back({static_cast<qint32>(a), static_cast<qint32>(b), albums[b].Name.toLower()});
    };
    if (All) {
        for (std::size_t a = 0; a < artists.size(); ++a)
            visit(a);
    } else {
        visit(at(Artist));
    }
    // The first place at which the new name is smaller: equal names keep the visiting order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& x, const Entry& y) { return RuleALess(x.lowered, y.lowered); });
    m_s.AlbumMapArtist.assign(1, 0);
    m_s.AlbumMapAlbum.assign(1, 0);
    m_s.AlbumMapArtist.reserve(entries.size() + 1);
    m_s.AlbumMapAlbum.reserve(entries.size() + 1);
    for (const Entry& e : entries) {
        m_s.AlbumMapArtist.push_back(e.artist);
        m_s.AlbumMapAlbum.push_back(e.album);
    }
    if (All && !m_view.filtered()) {
        m_allAlbumsArtist = m_s.AlbumMapArtist;
        m_allAlbumsAlbum = m_s.AlbumMapAlbum;
        m_allAlbumsCached = true;
    }
}

void Browser::SortTracks(bool AllAlbums, qint32 AlbumListIndex)
{
    Q_UNUSED(AllAlbums);  // every caller passes False: one album is ordered
    const ConstShownTracks tracks = tracksOfRow(AlbumListIndex);
    struct Entry {
        qint32 track;
        qint32 number;
        QString lowered;
    };
    std::vector<Entry> entries;
    entries.reserve(tracks.size());
    for (std::size_t t = 0; t < tracks.size(); ++t)
        entries.push_back({static_cast<qint32>(t), tracks[t].TrackNumber, tracks[t].Title.toLower()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.number != y.number)
            return x.number < y.number;
        return RuleALess(x.lowered, y.lowered);
    });
    m_s.SongMapTrack.assign(1, 0);
    m_s.SongMapAlbumRow.assign(1, 0);
    for (const Entry& e : entries) {
        m_s.SongMapTrack.push_back(e.track);
        m_s.SongMapAlbumRow.push_back(AlbumListIndex);
    }
}

void Browser::SortTracks5()
{
    // Collect in album-row order, then track order; the collection number (1-based) joins the
    // key. firstOf[r] is the collection number of album row r's first track, so a number gives
    // back its album row and track without a table of both per track.
    const std::size_t albumRows = m_s.AlbumMapAlbum.size();
    std::vector<qint32> firstOf(albumRows + 1, 1);
    for (std::size_t r = 1; r < albumRows; ++r)
        firstOf[r + 1] = firstOf[r] + static_cast<qint32>(tracksOfRow(static_cast<int>(r)).size());
    const auto songs = static_cast<std::size_t>(firstOf[albumRows] - 1);
    std::vector<const QString*> titles;
    std::vector<qint32> numbers;
    titles.reserve(songs);
    numbers.reserve(songs);
    for (std::size_t r = 1; r < albumRows; ++r) {
        for (const TrackRecord& track : tracksOfRow(static_cast<int>(r))) {
            titles.push_back(&track.Title);
            numbers.push_back(static_cast<qint32>(numbers.size() + 1));
        }
    }
    const std::vector<qint32> order = m_listSort.order(titles, numbers);
    titles = {};
    numbers = {};
    m_s.SongMapTrack.assign(1, 0);
    m_s.SongMapAlbumRow.assign(1, 0);
    m_s.SongMapTrack.reserve(order.size() + 1);
    m_s.SongMapAlbumRow.reserve(order.size() + 1);
    for (const qint32 k : order) {
        // The album row whose first track is the last one at or before k.
        const auto row = std::upper_bound(firstOf.begin() + 1, firstOf.end(), k) - firstOf.begin() - 1;
        m_s.SongMapTrack.push_back(k - firstOf[at(static_cast<qint32>(row))]);
        m_s.SongMapAlbumRow.push_back(static_cast<qint32>(row));
    }
}

// ---------------------------------------------------------------------------------------------
// Album and song lists

QString Browser::GetCorrectName() const
{
    const QString caption = m_c.tbsFilter.selectedCaption();
    if (caption == kTabAllFiles)
        return kNounItem;
    if (caption == kTabAudio)
        return kNounSong;
    if (caption == kTabVideo)
        return kNounVideo;
    return QString();
}

void Browser::rememberCurrentSong(int songRow)
{
    const qint32 albumRow = m_s.SongMapAlbumRow.at(at(songRow));
    m_s.RememberedSongArtist = m_s.AlbumMapArtist.at(at(albumRow));
    m_s.RememberedSongAlbum = m_s.AlbumMapAlbum.at(at(albumRow));
    m_s.RememberedSongTrack = m_s.SongMapTrack.at(at(songRow));
}

int Browser::findSongRow(qint32 artist, qint32 album, qint32 track) const
{
    for (std::size_t r = 1; r < m_s.SongMapTrack.size(); ++r) {
        const qint32 albumRow = m_s.SongMapAlbumRow[r];
        if (m_s.AlbumMapArtist.at(at(albumRow)) == artist && m_s.AlbumMapAlbum.at(at(albumRow)) == album
            && m_s.SongMapTrack[r] == track)
            return static_cast<int>(r);
    }
    return 0;
}

// The ticks of the whole song list (every track of every album row), after the All row's. The
// rows visit the tracks in title order, far apart in memory; so the tracks are read album row
// by album row, where they lie side by side, and their ticks then picked in row order from a
// table small enough to stay in the cache. The album rows go by name, not in the order their
// tracks were allocated, so the tracks of the album rows a few rows on are fetched first.
void Browser::appendWholeListTicks(std::vector<bool>& ticks) const
{
    constexpr std::size_t kAlbumsAhead = 4;
    const std::size_t albumRows = m_s.AlbumMapAlbum.size();
    std::vector<std::size_t> firstOf(albumRows, 0);  // album row r's first track in `byTrack`
    std::vector<char> byTrack;
    byTrack.reserve(m_s.SongMapTrack.size());
    for (std::size_t r = 1; r < albumRows; ++r) {
        if (r + kAlbumsAhead < albumRows)
            for (const TrackRecord& track : tracksOfRow(static_cast<int>(r + kAlbumsAhead)))
                prefetch(&track.Checked);
        firstOf[r] = byTrack.size();
        for (const TrackRecord& track : tracksOfRow(static_cast<int>(r)))
            byTrack.push_back(track.Checked ? 1 : 0);
    }
    const std::size_t first = ticks.size();
    ticks.resize(first + m_s.SongMapTrack.size() - 1);
    for (std::size_t s = 1; s < m_s.SongMapTrack.size(); ++s)
        ticks[first + s - 1] = byTrack.at(firstOf.at(at(m_s.SongMapAlbumRow[s])) + at(m_s.SongMapTrack[s])) != 0;
}

void Browser::lstArtists_Click()
{
    if (m_s.ListsBusy)
        return;
    const int current = m_c.lstArtists.currentRow();
    if (current == m_s.LastArtistRow && !m_s.ArtistRefresh)
        return;
    m_s.ListsBusy = true;

    // Moving from or to the All artist row keeps the user's album and song.
    bool restoreAlbum = false;
    if ((current == 0 || m_s.LastArtistRow == 0) && !m_s.RestoringRows) {
        const int albumRow = m_c.lstAlbums.currentRow();
        if (albumRow > 0) {
            restoreAlbum = true;
            m_s.RememberedAlbumArtist = m_s.AlbumMapArtist.at(at(albumRow));
            m_s.RememberedAlbum = m_s.AlbumMapAlbum.at(at(albumRow));
        }
        const int songRow = m_c.lstSongs.currentRow();
        if (songRow > 0) {
            m_s.RestoreSong = true;
            rememberCurrentSong(songRow);
        }
    }

    m_c.lstAlbums.setVisible(false);
    m_c.lstAlbums.clear();
    if (current > 0)
        SortAlbums(false, m_s.ArtistMap.at(at(current)));
    else
        SortAlbums(true, 0);

    QStringList texts;
    std::vector<bool> ticks;
    texts.reserve(static_cast<qsizetype>(m_s.AlbumMapAlbum.size()));
    ticks.reserve(m_s.AlbumMapAlbum.size());
    texts.append(QString());
    ticks.push_back(false);
    for (std::size_t r = 1; r < m_s.AlbumMapAlbum.size(); ++r) {
        const AlbumRecord& album = albumOfRow(static_cast<int>(r));
        texts.append(album.Name);
        ticks.push_back(album.Checked);
    }
    fillWithAllRow(m_c.lstAlbums, texts, ticks, kNounAlbum);
    m_c.lstAlbums.setCurrentRow(0);
    m_c.lstAlbums.setVisible(true);

    if (restoreAlbum) {
        for (std::size_t r = 1; r < m_s.AlbumMapAlbum.size(); ++r) {
            if (m_s.AlbumMapArtist[r] == m_s.RememberedAlbumArtist && m_s.AlbumMapAlbum[r] == m_s.RememberedAlbum) {
                m_c.lstAlbums.setCurrentRow(static_cast<int>(r));
                break;
            }
        }
    }

    m_s.ListsBusy = false;
    m_s.LastArtistRow = m_c.lstArtists.currentRow();
    m_s.AlbumRefresh = true;
    m_s.ArtistRefresh = false;
    if (!m_s.RestoringRows)
        lstAlbums_Click();
}

void Browser::lstAlbums_Click()
{
    if (m_s.ListsBusy)
        return;
    const int current = m_c.lstAlbums.currentRow();
    if (current == m_s.LastAlbumRow && !m_s.AlbumRefresh)
        return;
    m_s.ListsBusy = true;

    if ((current == 0 || m_s.LastAlbumRow == 0) && !m_s.RestoringRows && !m_s.AlbumRefresh) {
        const int songRow = m_c.lstSongs.currentRow();
        if (songRow > 0) {
            m_s.RestoreSong = true;
            rememberCurrentSong(songRow);
        }
    }

    m_c.lstSongs.setVisible(false);
    m_c.lstSongs.clear();
    const bool oneAlbum = m_c.lstAlbums.count() == 2;
    bool fromCache = false;   // the whole-library order came from the cache, with its texts
    bool cacheTexts = false;  // the whole-library order was just built: keep its texts
    if (m_c.lstAlbums.count() < 2) {
        // An album list without albums (an emptied view) has no songs to show.
        m_s.SongMapTrack.assign(1, 0);
        m_s.SongMapAlbumRow.assign(1, 0);
    } else if (current > 0) {
        SortTracks(false, current);
    } else if (m_c.lstArtists.currentRow() <= 0) {
        if (m_s.AllSongsCached) {
            m_s.SongMapTrack = m_s.AllSongsTrack;
            m_s.SongMapAlbumRow = m_s.AllSongsAlbumRow;
            fromCache = m_allSongsTexts.size() == static_cast<qsizetype>(m_s.SongMapTrack.size());
        } else {
            m_c.mousePointer.setBusy(true);
            if (m_viewHoldsAll && m_s.SavedAllSongsCached
                && m_savedAllSongsTexts.size() == static_cast<qsizetype>(m_s.SavedAllSongsTrack.size())) {
                // A filtered view that kept every track (the first letter of a search, which
                // every title holds) has the loaded library's album rows, indexes and collection
                // numbers, so its whole song list is the one cached for the loaded library: no
                // sort, and the texts shared rather than gathered again. Nothing is built, so
                // nothing is announced: painting the message would paint the whole window.
                m_s.SongMapTrack = m_s.SavedAllSongsTrack;
                m_s.SongMapAlbumRow = m_s.SavedAllSongsAlbumRow;
                m_allSongsTexts = m_savedAllSongsTexts;
                fromCache = true;
            } else {
                m_c.lblMessage.setText(QCoreApplication::translate("Browser", "Building lists..."));
                m_c.lblMessage.repaintNow();
                if (oneAlbum)
                    SortTracks(false, 1);
                else
                    SortTracks5();
            }
            m_s.AllSongsTrack = m_s.SongMapTrack;
            m_s.AllSongsAlbumRow = m_s.SongMapAlbumRow;
            m_s.AllSongsCached = true;
            cacheTexts = !fromCache;
        }
    } else if (oneAlbum) {
        SortTracks(false, 1);
    } else {
        SortTracks5();
    }

    const qsizetype rows = static_cast<qsizetype>(m_s.SongMapTrack.size());
    std::vector<bool> ticks;
    ticks.reserve(static_cast<std::size_t>(rows));
    ticks.push_back(false);
    if (fromCache) {
        // Only the ticks can have changed since the list was built. The texts stay shared with
        // the cache: fillWithAllRow writes the All row's text only where it differs.
        appendWholeListTicks(ticks);
        fillWithAllRow(m_c.lstSongs, m_allSongsTexts, ticks, GetCorrectName());
    } else {
        QStringList texts;
        texts.reserve(rows);
        texts.append(QString());
        for (qsizetype r = 1; r < rows; ++r) {
            if (r + 2 * kFetchAhead < rows)
                prefetch(&trackOfSongRow(static_cast<int>(r + 2 * kFetchAhead)));
            if (r + kFetchAhead < rows)
                prefetch(trackOfSongRow(static_cast<int>(r + kFetchAhead)).Title.constData());
            const TrackRecord& track = trackOfSongRow(static_cast<int>(r));
            texts.append(track.Title);
            ticks.push_back(track.Checked);
        }
        fillWithAllRow(m_c.lstSongs, texts, ticks, GetCorrectName());
        if (cacheTexts)
            m_allSongsTexts = texts;
    }
    m_c.lstSongs.setCurrentRow(0);
    m_c.lstSongs.setVisible(true);

    if (m_s.RestoreSong) {
        const int row = findSongRow(m_s.RememberedSongArtist, m_s.RememberedSongAlbum, m_s.RememberedSongTrack);
        if (row > 0)
            m_c.lstSongs.setCurrentRow(row);
    }

    m_s.RestoreSong = false;
    m_s.LastAlbumRow = m_c.lstAlbums.currentRow();
    m_s.AlbumRefresh = false;
    m_s.ListsBusy = false;
    if (!m_s.RestoringRows)
        lstSongs_Click();
    m_c.mousePointer.setBusy(false);
}

void Browser::lstSongs_Click()
{
    if (m_s.ListsBusy)
        return;
    const QString sep = QStringLiteral(" / ");
    QString text;
    const int songRow = m_c.lstSongs.currentRow();
    const int albumRow = m_c.lstAlbums.currentRow();
    const int artistRow = m_c.lstArtists.currentRow();
    if (songRow >= 1) {
        const qint32 r = m_s.SongMapAlbumRow.at(at(songRow));
        const ArtistRecord& artist = Artists().at(at(m_s.AlbumMapArtist.at(at(r))));
        text = artist.Name + sep + albumOfRow(r).Name + sep + trackOfSongRow(songRow).Title;
    } else if (albumRow >= 1) {
        const ArtistRecord& artist = Artists().at(at(m_s.AlbumMapArtist.at(at(albumRow))));
        text = artist.Name + sep + albumOfRow(albumRow).Name;
    } else if (artistRow >= 1) {
        text = m_c.lstArtists.text(artistRow);
    }
    AdjustText(text);
}

void Browser::AdjustText(QString Text)
{
    m_fullName = Text;
    FullNameLabelPort& label = m_c.lblFullName;
    const int width = label.width();
    if (label.textWidth(Text) <= width) {
        label.setToolTip(QString());
    } else {
        label.setToolTip(Text);
        const QString ellipsis = QStringLiteral("...");
        QString head = Text;
        Text = head + ellipsis;
        // Drop one character before the ellipsis per pass; stop when nothing is left to drop
        // (a label narrower than "..." alone), and never split a surrogate pair.
        while (label.textWidth(Text) >= width && !head.isEmpty()) {
            head.chop(1);
            if (!head.isEmpty() && head.back().isHighSurrogate())
                head.chop(1);
            Text = head + ellipsis;
        }
    }
    label.setCaption(Text.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

}  // namespace quillet
