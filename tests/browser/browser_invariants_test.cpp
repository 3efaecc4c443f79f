// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Long random sessions of user actions over a generated library: after every action the lists
// and the tree must agree, the All rows must follow their lists and no guard may be left set.

#include "browser_rig.h"

#include <random>

namespace quillet::test {
namespace {

QString describe(const FakeCheckList& list)
{
    QStringList rows;
    for (int r = 0; r < list.count(); ++r)
        rows.append((list.checked(r) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + list.text(r));
    return rows.join(QStringLiteral(", "));
}

void expectAllRowFollows(const FakeCheckList& list, const char* name, const QString& step)
{
    if (list.count() < 2)
        return;
    const bool othersTicked = list.checkedCount() - (list.checked(0) ? 1 : 0) == list.count() - 1;
    EXPECT_EQ(list.checked(0), othersTicked)
        << name << " after " << step.toStdString() << ": " << describe(list).toStdString();
}

void checkInvariants(const BrowserRig& rig, const QString& step)
{
    const BrowserState& s = rig.s();
    ASSERT_FALSE(s.ListsBusy) << step.toStdString();
    ASSERT_FALSE(s.SearchRunning) << step.toStdString();
    ASSERT_FALSE(s.RestoringRows) << step.toStdString();
    expectAllRowFollows(rig.w.lstArtists, "artists", step);
    expectAllRowFollows(rig.w.lstAlbums, "albums", step);
    expectAllRowFollows(rig.w.lstSongs, "songs", step);

    // Every row shows its record's tick (and a song row its track's title).
    const LibraryView& view = rig.browser.view();
    const ArtistList& artists = view.Artists();
    for (int r = 1; r < rig.w.lstArtists.count(); ++r)
        ASSERT_EQ(rig.w.lstArtists.checked(r),
                  artists.at(static_cast<std::size_t>(s.ArtistMap.at(static_cast<std::size_t>(r)))).Checked)
            << "artist row " << r << " after " << step.toStdString();
    auto albumOf = [&](qint32 row) -> const AlbumRecord& {
        const auto r = static_cast<std::size_t>(row);
        return artists.at(static_cast<std::size_t>(s.AlbumMapArtist.at(r)))
            .Albums.at(static_cast<std::size_t>(s.AlbumMapAlbum.at(r)));
    };
    for (int r = 1; r < rig.w.lstAlbums.count(); ++r)
        ASSERT_EQ(rig.w.lstAlbums.checked(r), albumOf(r).Checked)
            << "album row " << r << " after " << step.toStdString();
    for (int r = 1; r < rig.w.lstSongs.count(); ++r) {
        const auto sr = static_cast<std::size_t>(r);
        const auto albumRow = static_cast<std::size_t>(s.SongMapAlbumRow.at(sr));
        const TrackRecord& t = view.tracks(s.AlbumMapArtist.at(albumRow), s.AlbumMapAlbum.at(albumRow))
                                   .at(static_cast<std::size_t>(s.SongMapTrack.at(sr)));
        ASSERT_EQ(rig.w.lstSongs.checked(r), t.Checked) << "song row " << r << " after " << step.toStdString();
        ASSERT_EQ(rig.w.lstSongs.text(r), t.Title) << "song row " << r << " after " << step.toStdString();
    }

    // The tree: an album is ticked when a track it shows is, an artist when an album is.
    for (std::size_t ai = 0; ai < artists.size(); ++ai) {
        const ArtistRecord& a = artists[ai];
        bool anyAlbum = false;
        for (std::size_t bi = 0; bi < a.Albums.size(); ++bi) {
            const AlbumRecord& b = a.Albums[bi];
            bool anyTrack = false;
            for (const TrackRecord& t : view.tracks(static_cast<qint32>(ai), static_cast<qint32>(bi)))
                anyTrack = anyTrack || t.Checked;
            ASSERT_EQ(b.Checked, anyTrack)
                << a.Name.toStdString() << " / " << b.Name.toStdString() << " after " << step.toStdString();
            anyAlbum = anyAlbum || b.Checked;
        }
        ASSERT_EQ(a.Checked, anyAlbum) << a.Name.toStdString() << " after " << step.toStdString();
    }

    // The summary counts the whole library's ticks (the tracks a filtered view shows are the
    // loaded library's own).
    double bytes = 0;
    for (const ArtistRecord& a : rig.lib.Artists)
        for (const AlbumRecord& b : a.Albums)
            for (const TrackRecord& t : b.Tracks)
                bytes += t.Checked ? static_cast<double>(t.FileSize) : 0.0;
    ASSERT_EQ(s.SelectedSize, bytes) << step.toStdString();
    if (!s.Search) {
        ASSERT_EQ(rig.w.cmdCopy.isEnabled(), bytes > 0) << step.toStdString();
    }
}

TEST(BrowserSession, RandomActionsKeepListsAndTreeInLine)
{
    const QString words[] = {
        QStringLiteral("moon"), QStringLiteral("li"), QStringLiteral("e"), QStringLiteral("night r"),
        QStringLiteral("zzz"),  QStringLiteral(" "),  QString(),           QStringLiteral("GOLD")};
    const QString tabs[] = {QStringLiteral("All Files"), QStringLiteral("Audio"), QStringLiteral("Video")};
    for (unsigned seed : {1u, 2u, 3u}) {
        BrowserRig rig(makeGeneratedLibrary(400));
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // Now and then the user types while a pass runs.
        int typeDuringPass = 0;
        rig.w.eventPump.onProcessEvents = [&] {
            if (typeDuringPass > 0 && --typeDuringPass == 0)
                rig.type(words[pick(8)]);
        };
        int ticks = 0;
        for (int step = 0; step < 400; ++step) {
            QString what;
            FakeCheckList* lists[] = {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs};
            const int action = pick(10);
            FakeCheckList& list = *lists[pick(3)];
            if (action <= 3 && list.count() > 0 && list.isEnabled()) {
                const int row = pick(4) == 0 ? 0 : pick(list.count());
                what = QStringLiteral("tick %1 of %2").arg(row).arg(list.count());
                list.userTick(row);
            } else if (action <= 6 && list.count() > 0 && list.isEnabled()) {
                const int row = pick(3) == 0 ? 0 : pick(list.count());
                what = QStringLiteral("click %1 of %2").arg(row).arg(list.count());
                list.userClick(row);
            } else if (action == 7) {
                typeDuringPass = pick(3) == 0 ? 1 + pick(20) : 0;
                const QString w = words[pick(8)];
                what = QStringLiteral("type '%1'").arg(w);
                rig.type(w);
            } else if (action == 8) {
                const QString tab = tabs[pick(3)];
                what = QStringLiteral("tab %1").arg(tab);
                rig.w.tbsFilter.userSelect(tab);
            } else {
                what = QStringLiteral("clear");
                rig.browser.cmdClear_Click();
            }
            if (what.startsWith(QStringLiteral("tick")))
                ++ticks;
            checkInvariants(rig, QStringLiteral("seed %1 step %2: ").arg(seed).arg(step) + what);
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
        // The session did reach the paths it is meant to exercise.
        EXPECT_GT(ticks, 100);
        EXPECT_GT(rig.w.eventPump.calls, 1000);
        EXPECT_GT(rig.browser.GetSelSongCount(), 0);
    }
}

}  // namespace
}  // namespace quillet::test
