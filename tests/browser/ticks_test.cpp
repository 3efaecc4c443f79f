// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Tick propagation: down to everything under a row, up to the rows above, the All rows, the
// tree's Checked fields, the Copy button and the current rows and focus after a tick.

#include "browser_rig.h"

namespace quillet::test {
namespace {

// Artist rows: Ann, Bob, Cy. Ann has two albums, Bob and Cy one each.
std::vector<ArtistRecord> sample()
{
    return {
        makeArtist(QStringLiteral("Ann"),
                   {makeAlbum(QStringLiteral("A1"),
                              {makeTrack(QStringLiteral("a"), 1, 1, 1024), makeTrack(QStringLiteral("b"), 2, 1, 2048),
                               makeTrack(QStringLiteral("c"), 3, 1, 4096)}),
                    makeAlbum(QStringLiteral("A2"), {makeTrack(QStringLiteral("d"), 1, 1, 8192)})}),
        makeArtist(QStringLiteral("Bob"),
                   {makeAlbum(QStringLiteral("B1"), {makeTrack(QStringLiteral("e"), 1, 1, 16384),
                                                     makeTrack(QStringLiteral("f"), 2, 1, 32768)})}),
        makeArtist(QStringLiteral("Cy"),
                   {makeAlbum(QStringLiteral("C1"), {makeTrack(QStringLiteral("g"), 1, 1, 65536)})}),
    };
}

int countChecked(const Library& lib)
{
    int n = 0;
    for (const ArtistRecord& a : lib.Artists) {
        n += a.Checked;
        for (const AlbumRecord& b : a.Albums) {
            n += b.Checked;
            for (const TrackRecord& t : b.Tracks)
                n += t.Checked;
        }
    }
    return n;
}

TEST(Ticks, ArtistAllRowTicksAndUnticksEverything)
{
    BrowserRig rig(sample());
    rig.w.lstArtists.userTick(0);
    EXPECT_EQ(countChecked(rig.lib), 3 + 4 + 7);
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs})
        EXPECT_EQ(list->checkedCount(), list->count());
    EXPECT_EQ(rig.browser.GetSelSongCount(), 7);
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 127 KB of 127 KB"));
    EXPECT_TRUE(rig.w.cmdCopy.isEnabled());

    rig.w.lstArtists.userTick(0);
    EXPECT_EQ(countChecked(rig.lib), 0);
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs})
        EXPECT_EQ(list->checkedCount(), 0);
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
}

TEST(Ticks, LastArtistRowTicksTheAllRowAndAnyUntickClearsIt)
{
    BrowserRig rig(sample());
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Ann")));
    EXPECT_TRUE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_TRUE(rig.album(QStringLiteral("Ann"), QStringLiteral("A2")).Checked);
    EXPECT_TRUE(rig.track(QStringLiteral("Ann"), QStringLiteral("A1"), QStringLiteral("c")).Checked);
    EXPECT_EQ(rig.w.lstAlbums.checkedCount(), 3);  // Ann's two albums and their All row
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Bob")));
    EXPECT_FALSE(rig.w.lstArtists.checked(0));
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Cy")));
    EXPECT_TRUE(rig.w.lstArtists.checked(0));
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Bob")));
    EXPECT_FALSE(rig.w.lstArtists.checked(0));
    EXPECT_FALSE(rig.artist(QStringLiteral("Bob")).Checked);
    EXPECT_FALSE(rig.track(QStringLiteral("Bob"), QStringLiteral("B1"), QStringLiteral("f")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Cy")).Checked);
}

TEST(Ticks, SongsOfOneAlbumDecideTheAlbum)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Ann"));
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("A1")));
    ASSERT_EQ(rig.w.lstSongs.checkedCount(), 4);
    EXPECT_FALSE(rig.w.lstAlbums.checked(0));  // A2 still unticked
    EXPECT_TRUE(rig.w.lstArtists.checked(rig.row(rig.w.lstArtists, QStringLiteral("Ann"))));

    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("b")));
    EXPECT_FALSE(rig.w.lstSongs.checked(0));
    EXPECT_TRUE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_TRUE(rig.w.lstAlbums.checked(rig.row(rig.w.lstAlbums, QStringLiteral("A1"))));

    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("a")));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("c")));
    EXPECT_FALSE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_FALSE(rig.w.lstAlbums.checked(rig.row(rig.w.lstAlbums, QStringLiteral("A1"))));
    EXPECT_FALSE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_EQ(countChecked(rig.lib), 0);
}

TEST(Ticks, ArtistStaysTickedWhileAnotherOfItsAlbumsIs)
{
    BrowserRig rig(sample());
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Ann")));  // A1 and A2 ticked
    rig.clickAlbum(QStringLiteral("A2"));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("d")));
    EXPECT_FALSE(rig.album(QStringLiteral("Ann"), QStringLiteral("A2")).Checked);
    EXPECT_FALSE(rig.w.lstAlbums.checked(0));
    EXPECT_TRUE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_TRUE(rig.w.lstArtists.checked(rig.row(rig.w.lstArtists, QStringLiteral("Ann"))));

    // A1 was the last ticked album: unticking its songs unticks Ann as well.
    rig.clickAlbum(QStringLiteral("A1"));
    rig.w.lstSongs.userTick(0);
    EXPECT_FALSE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_FALSE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_FALSE(rig.w.lstArtists.checked(rig.row(rig.w.lstArtists, QStringLiteral("Ann"))));
}

TEST(Ticks, UntickingTheLastSongOfAnArtistsOnlyAlbumUnticksTheArtist)
{
    // With Bob's only album fully ticked, the album list's All row is ticked too; it is brought
    // up to date before the artist, so the artist does not stay ticked over nothing.
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Bob"));
    rig.w.lstAlbums.userTick(1);
    ASSERT_TRUE(rig.w.lstAlbums.checked(0));
    ASSERT_TRUE(rig.artist(QStringLiteral("Bob")).Checked);
    rig.clickAlbum(QStringLiteral("B1"));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("e")));
    EXPECT_TRUE(rig.artist(QStringLiteral("Bob")).Checked);
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("f")));
    EXPECT_FALSE(rig.w.lstAlbums.checked(0));
    EXPECT_FALSE(rig.album(QStringLiteral("Bob"), QStringLiteral("B1")).Checked);
    EXPECT_FALSE(rig.artist(QStringLiteral("Bob")).Checked);
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 0);
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
}

TEST(Ticks, SongUnderTheAllRowsRecomputesItsAlbumAndArtist)
{
    BrowserRig rig(sample());
    // Both All rows current: the whole library. Tick a and b of A1, then untick a.
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("a")));
    EXPECT_TRUE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_TRUE(rig.w.lstAlbums.checked(rig.row(rig.w.lstAlbums, QStringLiteral("A1"))));
    EXPECT_TRUE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_TRUE(rig.w.lstArtists.checked(rig.row(rig.w.lstArtists, QStringLiteral("Ann"))));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("b")));
    const int albumWrites = rig.w.lstAlbums.itemChecksRaised;
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("a")));
    // A1 keeps b: no album row changes, the artist stays ticked.
    EXPECT_EQ(rig.w.lstAlbums.itemChecksRaised, albumWrites);
    EXPECT_TRUE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Ann")).Checked);
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("b")));
    EXPECT_FALSE(rig.album(QStringLiteral("Ann"), QStringLiteral("A1")).Checked);
    EXPECT_FALSE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_FALSE(rig.w.lstArtists.checked(rig.row(rig.w.lstArtists, QStringLiteral("Ann"))));
}

TEST(Ticks, EveryAlbumThenEverySongUnderTheAllRows)
{
    BrowserRig rig(sample());
    rig.w.lstAlbums.userTick(0);  // every album of the library
    EXPECT_EQ(countChecked(rig.lib), 3 + 4 + 7);
    EXPECT_TRUE(rig.w.lstArtists.checked(0));
    rig.w.lstSongs.userTick(0);  // and off again through the songs
    EXPECT_EQ(countChecked(rig.lib), 0);
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 0);
    EXPECT_EQ(rig.w.lstAlbums.checkedCount(), 0);
}

TEST(Ticks, AlbumTickChangesOnlyTheListedSongs)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Ann"));
    rig.clickAlbum(QStringLiteral("A1"));
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("A2")));  // A2 becomes current first
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"d"}));
    EXPECT_TRUE(rig.track(QStringLiteral("Ann"), QStringLiteral("A2"), QStringLiteral("d")).Checked);
    EXPECT_FALSE(rig.track(QStringLiteral("Ann"), QStringLiteral("A1"), QStringLiteral("a")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Ann")).Checked);
    EXPECT_FALSE(rig.artist(QStringLiteral("Bob")).Checked);
}

TEST(Ticks, ProgramWritesRaiseNotificationsThatChangeNothing)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Ann"));
    const int raised = rig.w.lstSongs.itemChecksRaised + rig.w.lstAlbums.itemChecksRaised;
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("A1")));
    // The handler wrote many ticks, each raising the list's notification; none propagated
    // again (a second propagation from the song list's All row would tick A2's track d).
    EXPECT_GT(rig.w.lstSongs.itemChecksRaised + rig.w.lstAlbums.itemChecksRaised, raised + 3);
    EXPECT_FALSE(rig.track(QStringLiteral("Ann"), QStringLiteral("A2"), QStringLiteral("d")).Checked);
    EXPECT_FALSE(rig.s().ListsBusy);
}

TEST(Ticks, CurrentRowsAndFocusAfterATick)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Ann"));
    rig.clickAlbum(QStringLiteral("A1"));
    rig.clickSong(QStringLiteral("b"));
    const int songFocus = rig.w.lstSongs.focusCount;
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("c")));
    EXPECT_EQ(rig.currentText(rig.w.lstArtists), QStringLiteral("Ann"));
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("A1"));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("c"));
    EXPECT_EQ(rig.w.lstSongs.focusCount, songFocus + 1);
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs}) {
        EXPECT_TRUE(list->isVisible());
        EXPECT_GE(list->hides, 1);  // hidden while the ticks were rewritten
    }
    const int albumFocus = rig.w.lstAlbums.focusCount;
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("A1")));
    EXPECT_EQ(rig.w.lstAlbums.focusCount, albumFocus + 1);
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("c"));
}

TEST(Ticks, SelSongCountOfAnEmptyLibraryIsZero)
{
    FakeBrowserWindow w;
    Library lib;
    Browser browser(lib, w.controls(), testLocale());
    EXPECT_EQ(browser.GetSelSongCount(), 0);
}

}  // namespace
}  // namespace quillet::test
