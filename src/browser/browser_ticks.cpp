// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/browser.h"

#include <QCoreApplication>

#include <cmath>

namespace quillet {

namespace {
std::size_t at(qint32 i)
{
    return static_cast<std::size_t>(i);
}
}  // namespace

qint64 Browser::GetSelSongCount() const
{
    return m_view.tickedTrackCount();
}

void Browser::updateCopyButton()
{
    m_c.cmdCopy.setEnabled(m_c.lstArtists.checkedCount() >= 1 || m_s.HiddenChecks);
}

// In a list updated indirectly: untick the All row while some other row is unticked, tick it
// once every other row is.
void Browser::applyParentAllRowRule(CheckListPort& list)
{
    const int ticked = list.checkedCount();
    const int rows = list.count();
    if (rows < 1)
        return;
    if (ticked < rows - 1)
        list.setChecked(0, false);
    else if (ticked == rows - 1)
        list.setChecked(0, !list.checked(0));
}

// Steps shared by the three handlers before the propagation: the guard taken, the current rows
// noted, the lists hidden while their ticks are rewritten.
Browser::CurrentRows Browser::beginTickHandler()
{
    m_s.ListsBusy = true;
    const CurrentRows rows{m_c.lstArtists.currentRow(), m_c.lstAlbums.currentRow(), m_c.lstSongs.currentRow()};
    m_c.lstArtists.setVisible(false);
    m_c.lstAlbums.setVisible(false);
    m_c.lstSongs.setVisible(false);
    return rows;
}

// Steps shared by the three handlers after the propagation.
void Browser::finishTickHandler(const CurrentRows& rows, CheckListPort& ticked)
{
    m_c.lstArtists.setVisible(true);
    m_c.lstAlbums.setVisible(true);
    m_c.lstSongs.setVisible(true);
    m_c.lstArtists.setCurrentRow(rows.artist);
    m_c.lstAlbums.setCurrentRow(rows.album);
    m_c.lstSongs.setCurrentRow(rows.song);
    CalculateSize(false);
    m_s.ListsBusy = false;
    updateCopyButton();
    ticked.setFocus();
}

void Browser::lstArtists_ItemCheck(int Item)
{
    if (m_s.ListsBusy)
        return;
    lstArtists_Click();  // the album list must show the current artist's albums
    const CurrentRows rows = beginTickHandler();

    const bool T = m_c.lstArtists.checked(Item);
    if (Item < 1) {
        m_c.lstArtists.setCheckedFrom(1, T);
        for (ArtistRecord& artist : Artists())
            artist.Checked = T;
    } else {
        if (m_c.lstArtists.checkedCount() == m_c.lstArtists.count() - 1)
            m_c.lstArtists.setChecked(0, T);
        // The box the user ticked became the current row first.
        if (rows.artist >= 1)
            Artists().at(at(m_s.ArtistMap.at(at(rows.artist)))).Checked = T;
    }
    m_c.lstAlbums.setCheckedFrom(0, T);
    for (int j = 1; j < m_c.lstAlbums.count(); ++j) {
        albumOfRow(j).Checked = T;
        for (TrackRecord& track : tracksOfRow(j))
            track.Checked = T;
    }
    m_c.lstSongs.setCheckedFrom(0, T);

    finishTickHandler(rows, m_c.lstArtists);
}

void Browser::lstAlbums_ItemCheck(int Item)
{
    if (m_s.ListsBusy)
        return;
    lstAlbums_Click();  // the song list must show the current album's songs
    const CurrentRows rows = beginTickHandler();

    const bool T = m_c.lstAlbums.checked(Item);
    if (Item < 1) {
        m_c.lstAlbums.setCheckedFrom(1, T);
        for (int j = 1; j < m_c.lstAlbums.count(); ++j)
            albumOfRow(j).Checked = T;
    } else {
        if (m_c.lstAlbums.checkedCount() == m_c.lstAlbums.count() - 1)
            m_c.lstAlbums.setChecked(0, T);
        albumOfRow(Item).Checked = T;
    }
    // Only the tracks the song list shows change.
    m_c.lstSongs.setCheckedFrom(0, T);
    for (int s = 1; s < m_c.lstSongs.count(); ++s)
        trackOfSongRow(s).Checked = T;
    UpdateArtistCheck(Item);

    finishTickHandler(rows, m_c.lstAlbums);
}

void Browser::lstSongs_ItemCheck(int Item)
{
    if (m_s.ListsBusy)
        return;
    const CurrentRows rows = beginTickHandler();

    const bool T = m_c.lstSongs.checked(Item);
    if (Item >= 1) {
        if (m_c.lstSongs.checkedCount() == m_c.lstSongs.count() - 1)
            m_c.lstSongs.setChecked(0, T);
        trackOfSongRow(Item).Checked = T;
    } else {
        m_c.lstSongs.setCheckedFrom(1, T);
        for (int s = 1; s < m_c.lstSongs.count(); ++s)
            trackOfSongRow(s).Checked = T;
    }

    // The album list's All row is brought up to date before the artist, so that unticking the
    // last song of an artist's only album unticks the artist too (the artist update counts the
    // album list's ticked rows, All row included).
    if (rows.album >= 1) {
        const bool S = m_c.lstSongs.checkedCount() >= 1;
        m_c.lstAlbums.setChecked(rows.album, S);
        albumOfRow(rows.album).Checked = S;
        applyParentAllRowRule(m_c.lstAlbums);
        UpdateArtistCheck(rows.album);
    } else if (Item >= 1) {
        const qint32 A = m_s.SongMapAlbumRow.at(at(Item));
        AlbumRecord& album = albumOfRow(A);
        bool F = false;
        for (const TrackRecord& track : tracksOfRow(A))
            F = F || track.Checked;
        if (album.Checked != F) {
            album.Checked = F;
            m_c.lstAlbums.setChecked(A, F);
        }
        applyParentAllRowRule(m_c.lstAlbums);
        UpdateArtistCheck(A);
    } else {
        m_c.lstAlbums.setCheckedFrom(0, T);
        for (int j = 1; j < m_c.lstAlbums.count(); ++j)
            albumOfRow(j).Checked = T;
        applyParentAllRowRule(m_c.lstAlbums);
        UpdateArtistCheck(0);
    }

    finishTickHandler(rows, m_c.lstSongs);
}

void Browser::UpdateArtistCheck(int AlbumRow)
{
    const int artistRow = m_c.lstArtists.currentRow();
    if (artistRow >= 1) {
        // The album list shows only the current artist's albums.
        const bool S = m_c.lstAlbums.checkedCount() >= 1;
        m_c.lstArtists.setChecked(artistRow, S);
        // The artist of the current row, which is the artist of every album row.
        Artists().at(at(m_s.ArtistMap.at(at(artistRow)))).Checked = S;
    } else if (AlbumRow >= 1) {
        const qint32 a = m_s.AlbumMapArtist.at(at(AlbumRow));
        ArtistRecord& artist = Artists().at(at(a));
        bool F = false;
        for (const AlbumRecord& album : artist.Albums)
            F = F || album.Checked;
        if (artist.Checked != F) {
            artist.Checked = F;
            for (std::size_t r = 1; r < m_s.ArtistMap.size(); ++r) {
                if (m_s.ArtistMap[r] == a) {
                    m_c.lstArtists.setChecked(static_cast<int>(r), F);
                    break;
                }
            }
        }
    } else {
        const bool T = m_c.lstAlbums.checked(0);
        m_c.lstArtists.setCheckedFrom(0, T);
        for (ArtistRecord& artist : Artists())
            artist.Checked = T;
    }
    applyParentAllRowRule(m_c.lstArtists);
}

// ---------------------------------------------------------------------------------------------
// Selection summary

void Browser::CalculateSize(bool GetSearchTFS)
{
    double S = 0;
    const ArtistList& artists = Artists();
    for (std::size_t a = 0; a < artists.size(); ++a)
        for (std::size_t b = 0; b < artists[a].Albums.size(); ++b)
            for (const TrackRecord& track : m_view.tracks(static_cast<qint32>(a), static_cast<qint32>(b)))
                if (track.Checked)
                    S += static_cast<double>(track.FileSize);
    if (GetSearchTFS) {
        m_s.SearchSelectedSize = S;
    } else if (!m_s.Search) {
        m_s.SelectedSize = S;
    } else {
        m_s.SelectedSize = m_s.SelectedSize + (S - m_s.SearchSelectedSize);
        m_s.SearchSelectedSize = S;
    }
    const double total = static_cast<double>(m_library.TotalSize);
    m_c.prgCopy.setMaximum(static_cast<float>(total));
    m_c.prgCopy.setValue(static_cast<float>(m_s.SelectedSize));
    m_c.lblMessage.setText(QCoreApplication::translate("Browser", "Selected: %1 of %2")
                               .arg(GetSizeInText(m_s.SelectedSize), GetSizeInText(total)));
}

QString Browser::GetSizeInText(double Bytes)
{
    constexpr double kGB = 1073741824.0;
    constexpr double kMB = 1048576.0;
    constexpr double kKB = 1024.0;
    const double g = std::floor(Bytes / kGB);
    const double m = std::floor((Bytes - g * kGB) / kMB);
    const double k = std::floor((Bytes - g * kGB - m * kMB) / kKB);
    const qint64 G = static_cast<qint64>(g);
    const qint64 M = static_cast<qint64>(m);
    const qint64 K = static_cast<qint64>(k);
    // The fractions are whole hundredths of a GB from whole MB, whole tenths of a MB from whole
    // KB; integer division truncates exactly as the floor of the quotient does.
    // The unit's name and its place are the language's ("Go" in French); the number stays as it is.
    if (G > 0)
        return QCoreApplication::translate("Browser", "%1 GB")
            .arg(QString::number(G) + QLatin1Char('.')
                 + QStringLiteral("%1").arg(M * 100 / 1024, 2, 10, QLatin1Char('0')));
    if (M > 0)
        return QCoreApplication::translate("Browser", "%1 MB")
            .arg(QString::number(M) + QLatin1Char('.') + QString::number(K * 10 / 1024));
    return QCoreApplication::translate("Browser", "%1 KB").arg(K);
}

}  // namespace quillet
