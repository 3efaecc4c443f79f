// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The linked lists: what each shows for the current rows, their All rows, keeping the user's
// place across the All rows, the cached whole-library song list and the full-name line.

#include "browser_rig.h"

namespace quillet::test {
namespace {

// Artist list order: Argo, Mira, Nova.
std::vector<ArtistRecord> sample()
{
    return {
        makeArtist(QStringLiteral("Nova"), {makeAlbum(QStringLiteral("Blue"), {makeTrack(QStringLiteral("b1"), 1),
                                                                               makeTrack(QStringLiteral("b2"), 2)}),
                                            makeAlbum(QStringLiteral("Red"), {makeTrack(QStringLiteral("r1"), 1),
                                                                              makeTrack(QStringLiteral("r2"), 2),
                                                                              makeTrack(QStringLiteral("r3"), 3)})}),
        makeArtist(QStringLiteral("Argo"), {makeAlbum(QStringLiteral("Green"), {makeTrack(QStringLiteral("g1"), 1)})}),
        makeArtist(QStringLiteral("Mira"),
                   {makeAlbum(QStringLiteral("Amber"),
                              {makeTrack(QStringLiteral("zz"), 1), makeTrack(QStringLiteral("mm"), 2)}),
                    makeAlbum(QStringLiteral("Coral"), {makeTrack(QStringLiteral("aa"), 1)}),
                    makeAlbum(QStringLiteral("Dune"), {makeTrack(QStringLiteral("kk"), 1, 2)})}),
    };
}

TEST(Lists, LoadShowsTheWholeLibraryUnderAllRows)
{
    BrowserRig rig(sample());
    EXPECT_EQ(rig.w.lstArtists.texts(), L({"All (3 Artists)", "Argo", "Mira", "Nova"}));
    EXPECT_EQ(rig.w.lstAlbums.texts(), L({"All (6 Albums)", "Amber", "Blue", "Coral", "Dune", "Green", "Red"}));
    EXPECT_EQ(rig.w.lstSongs.texts(),
              L({"All (10 Items)", "aa", "b1", "b2", "g1", "kk", "mm", "r1", "r2", "r3", "zz"}));
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs}) {
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->checkedCount(), 0);
    }
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 0 KB of 9 KB"));
    EXPECT_EQ(rig.w.lstArtists.focusCount, 1);
    EXPECT_TRUE(rig.w.txtSearch.isEnabled());
    EXPECT_TRUE(rig.w.cmdSearch.isEnabled());
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
    EXPECT_FALSE(rig.w.mousePointer.busy);
}

TEST(Lists, AllRowTextsCountTheOtherRowsWithTheirNoun)
{
    struct Case {
        std::vector<ArtistRecord> artists;
        const char* artistAll;
        const char* albumAll;
        const char* songAll;
    };
    const std::vector<Case> cases = {
        {{makeArtist(QStringLiteral("A"), {makeAlbum(QStringLiteral("X"), {makeTrack(QStringLiteral("t"))})})},
         "All (1 Artist)",
         "All (1 Album)",
         "All (1 Item)"},
        {{makeArtist(QStringLiteral("A"), {makeAlbum(QStringLiteral("X"), {makeTrack(QStringLiteral("t")),
                                                                           makeTrack(QStringLiteral("u"))})}),
          makeArtist(QStringLiteral("B"), {makeAlbum(QStringLiteral("Y"), {makeTrack(QStringLiteral("v"))})})},
         "All (2 Artists)",
         "All (2 Albums)",
         "All (3 Items)"},
    };
    for (const Case& c : cases) {
        BrowserRig rig(c.artists);
        EXPECT_EQ(rig.w.lstArtists.text(0), QString::fromUtf8(c.artistAll));
        EXPECT_EQ(rig.w.lstAlbums.text(0), QString::fromUtf8(c.albumAll));
        EXPECT_EQ(rig.w.lstSongs.text(0), QString::fromUtf8(c.songAll));
    }
}

TEST(Lists, SongNounFollowsTheSelectedTab)
{
    BrowserRig rig(sample());
    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    EXPECT_EQ(rig.w.lstSongs.text(0), QStringLiteral("All (9 Songs)"));
    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (1 Video)", "kk"}));
}

TEST(Lists, ArtistShowsItsAlbumsAndAlbumItsSongsByTrackNumber)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    EXPECT_EQ(rig.w.lstAlbums.texts(), L({"All (2 Albums)", "Blue", "Red"}));
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (5 Items)", "b1", "b2", "r1", "r2", "r3"}));
    rig.clickAlbum(QStringLiteral("Red"));
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (3 Items)", "r1", "r2", "r3"}));
    // Three albums under the All album row: every song by title alone.
    rig.clickArtist(QStringLiteral("Mira"));
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (4 Items)", "aa", "kk", "mm", "zz"}));
}

TEST(Lists, ClickingTheCurrentRowAgainChangesNothing)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    rig.clickAlbum(QStringLiteral("Red"));
    const int albumFills = rig.w.lstAlbums.fills;
    const int songFills = rig.w.lstSongs.fills;
    rig.browser.lstArtists_Click();  // the window reports a click on the current row
    rig.browser.lstAlbums_Click();
    EXPECT_EQ(rig.w.lstAlbums.fills, albumFills);
    EXPECT_EQ(rig.w.lstSongs.fills, songFills);
}

TEST(Lists, MovingToAndFromTheAllArtistRowKeepsAlbumAndSong)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    rig.clickAlbum(QStringLiteral("Red"));
    rig.clickSong(QStringLiteral("r2"));

    rig.w.lstArtists.userClick(0);
    EXPECT_EQ(rig.w.lstAlbums.count(), 7);
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Red"));
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (3 Items)", "r1", "r2", "r3"}));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("r2"));

    rig.clickArtist(QStringLiteral("Nova"));
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Red"));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("r2"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova / Red / r2"));
}

TEST(Lists, SongKeptFromTheAllAlbumRowToTheAllArtistRow)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    rig.clickSong(QStringLiteral("r2"));  // album list on its All row
    rig.w.lstArtists.userClick(0);
    EXPECT_EQ(rig.w.lstAlbums.currentRow(), 0);
    EXPECT_EQ(rig.w.lstSongs.count(), 11);
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("r2"));
}

TEST(Lists, MovingBetweenTwoSingleArtistsStartsOnTheAllRows)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    rig.clickAlbum(QStringLiteral("Red"));
    rig.clickSong(QStringLiteral("r2"));
    rig.clickArtist(QStringLiteral("Mira"));
    EXPECT_EQ(rig.w.lstAlbums.currentRow(), 0);
    EXPECT_EQ(rig.w.lstSongs.currentRow(), 0);
}

TEST(Lists, ItemsMissingFromTheNewListLeaveItOnItsAllRow)
{
    BrowserRig rig(sample());
    rig.clickAlbum(QStringLiteral("Green"));  // All artists current: Argo's album
    rig.clickSong(QStringLiteral("g1"));
    rig.clickArtist(QStringLiteral("Nova"));  // from the All row: tries to keep Green and g1
    EXPECT_EQ(rig.w.lstAlbums.texts(), L({"All (2 Albums)", "Blue", "Red"}));
    EXPECT_EQ(rig.w.lstAlbums.currentRow(), 0);
    EXPECT_EQ(rig.w.lstSongs.currentRow(), 0);
}

TEST(Lists, WholeLibrarySongListIsBuiltOncePerLoadOrPass)
{
    BrowserRig rig(sample());
    EXPECT_EQ(rig.w.lblMessage.history.count(QStringLiteral("Building lists...")), 2);  // load, then the list
    EXPECT_EQ(rig.w.lblMessage.repainted.count(QStringLiteral("Building lists...")), 2);
    EXPECT_EQ(rig.w.mousePointer.busyCount, 1);
    EXPECT_TRUE(rig.s().AllSongsCached);

    rig.clickArtist(QStringLiteral("Nova"));
    rig.w.lstArtists.userClick(0);  // both All rows current again
    EXPECT_EQ(rig.w.lstSongs.count(), 11);
    EXPECT_EQ(rig.w.mousePointer.busyCount, 1);

    rig.type(QStringLiteral("r"));  // a pass: its whole-view song list is built anew
    EXPECT_EQ(rig.w.mousePointer.busyCount, 2);
    rig.clickArtist(rig.w.lstArtists.text(1));
    rig.w.lstArtists.userClick(0);
    EXPECT_EQ(rig.w.mousePointer.busyCount, 2);

    rig.browser.cmdClear_Click();  // back to the full library: its cache comes back with it
    EXPECT_EQ(rig.w.lstSongs.count(), 11);
    EXPECT_EQ(rig.w.mousePointer.busyCount, 2);

    rig.loadAnother(sample());  // a load builds it again
    EXPECT_EQ(rig.w.mousePointer.busyCount, 3);
}

TEST(Lists, FullNameLineNamesTheCurrentRows)
{
    BrowserRig rig(sample());
    EXPECT_EQ(rig.w.lblFullName.caption, QString());
    rig.clickArtist(QStringLiteral("Nova"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova"));
    rig.clickAlbum(QStringLiteral("Red"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova / Red"));
    rig.clickSong(QStringLiteral("r3"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova / Red / r3"));
    // Under the All rows the song names its own artist and album.
    rig.w.lstArtists.userClick(0);
    rig.w.lstAlbums.userClick(0);
    rig.clickSong(QStringLiteral("kk"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Mira / Dune / kk"));
}

TEST(Lists, SongOfARowIsTheTrackItShows)
{
    BrowserRig rig(sample());
    const int row = rig.row(rig.w.lstSongs, QStringLiteral("kk"));
    ASSERT_NE(rig.browser.songOfRow(row), nullptr);
    EXPECT_EQ(rig.browser.songOfRow(row)->Path.toString(), QStringLiteral("/ipod/Mira/Dune/kk"));
    EXPECT_EQ(rig.browser.songOfRow(0), nullptr);
    EXPECT_EQ(rig.browser.songOfRow(-1), nullptr);
    EXPECT_EQ(rig.browser.songOfRow(rig.w.lstSongs.count()), nullptr);
}

TEST(Lists, RescanWithoutTheIpodEmptiesTheView)
{
    BrowserRig rig(sample());
    rig.clickSong(QStringLiteral("r2"));
    rig.w.cmdCopy.setEnabled(true);
    rig.type(QStringLiteral("nova"));
    rig.browser.emptyView();
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_EQ(rig.w.lblMessage.text(), QString());
    EXPECT_EQ(rig.w.lblFullName.caption, QString());
    EXPECT_EQ(rig.w.txtSearch.text(), QString());
    for (const EnableablePort* c : std::initializer_list<const EnableablePort*>{&rig.w.cmdCopy, &rig.w.cmdSearch,
                                                                                &rig.w.cmdClear, &rig.w.txtSearch})
        EXPECT_FALSE(c->isEnabled());
    // The tabs stay inert until a load succeeds.
    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    EXPECT_EQ(rig.w.lstArtists.count(), 0);
    EXPECT_TRUE(rig.s().IgnoreTabClick);
}

TEST(AdjustText, FitsTheLineIntoTheLabel)
{
    struct Case {
        const char* text;
        int labelWidth;
        const char* caption;
        const char* toolTip;
    };
    const Case cases[] = {
        {"Short", 20, "Short", ""},
        {"Exactly twenty chars", 20, "Exactly twenty chars", ""},
        // Too wide: shortened until text and ellipsis are narrower than the label.
        {"Exactly twenty-one ch", 20, "Exactly twenty-o...", "Exactly twenty-one ch"},
        {"Rock & Roll", 20, "Rock && Roll", ""},
        {"Rock & Roll & Soul Forever", 12, "Rock && R...", "Rock & Roll & Soul Forever"},
        // A label narrower than the ellipsis: nothing left to drop, no endless loop.
        {"Anything", 2, "...", "Anything"},
        {"", 0, "", ""},
    };
    BrowserRig rig(sample());
    for (const Case& c : cases) {
        rig.w.lblFullName.labelWidth = c.labelWidth;
        rig.w.lblFullName.toolTip = QStringLiteral("stale");
        rig.browser.AdjustText(QString::fromUtf8(c.text));
        EXPECT_EQ(rig.w.lblFullName.caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(rig.w.lblFullName.toolTip, QString::fromUtf8(c.toolTip)) << c.text;
    }
}

TEST(AdjustText, WideningTheLabelShowsTheWholeLineAgain)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Nova"));
    rig.clickAlbum(QStringLiteral("Red"));
    rig.clickSong(QStringLiteral("r3"));
    rig.w.lblFullName.labelWidth = 10;
    rig.browser.refitFullName();
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova /..."));
    rig.w.lblFullName.labelWidth = 100;
    rig.browser.refitFullName();
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Nova / Red / r3"));
    EXPECT_EQ(rig.w.lblFullName.toolTip, QString());
}

TEST(AdjustText, NeverSplitsASurrogatePair)
{
    BrowserRig rig(sample());
    rig.w.lblFullName.labelWidth = 7;  // "ab" + U+1F3B5 (two units) + "..." is 7 wide: one more drop
    rig.browser.AdjustText(QStringLiteral("ab\U0001F3B5cdef"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("ab..."));
}

}  // namespace
}  // namespace quillet::test
