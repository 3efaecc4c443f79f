// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The filtered view: search words, the type filter, ticks given in a view, the restart of a
// pass typed over, and the return to the full library.

#include "browser_rig.h"

#include "browser/search_words.h"

namespace quillet::test {
namespace {

// Artist rows: Harbor Lights, Moon Unit, Quiet Riot, Star Blue.
std::vector<ArtistRecord> sample()
{
    return {
        makeArtist(QStringLiteral("Harbor Lights"),
                   {makeAlbum(QStringLiteral("Night Songs"), {makeTrack(QStringLiteral("Blue Moon"), 1, 1, 1 << 20),
                                                              makeTrack(QStringLiteral("City Rain"), 2, 1, 1 << 20),
                                                              makeTrack(QStringLiteral("Moon Video"), 3, 2, 1 << 20)}),
                    makeAlbum(QStringLiteral("Morning"), {makeTrack(QStringLiteral("Sunrise"), 1, 1, 1 << 20)})}),
        makeArtist(QStringLiteral("Moon Unit"),
                   {makeAlbum(QStringLiteral("Zero"), {makeTrack(QStringLiteral("alpha"), 1, 1, 1 << 20),
                                                       makeTrack(QStringLiteral("beta clip"), 2, 2, 1 << 20)})}),
        makeArtist(QStringLiteral("Quiet Riot"),
                   {makeAlbum(QStringLiteral("Metal"), {makeTrack(QStringLiteral("Bang"), 1, 1, 1 << 20),
                                                        makeTrack(QStringLiteral("Crash"), 2, 1, 1 << 20)})}),
        makeArtist(QStringLiteral("Star Blue"),
                   {makeAlbum(QStringLiteral("Sky"), {makeTrack(QStringLiteral("Moon River"), 1, 1, 1 << 20)})}),
    };
}

QStringList songs(const BrowserRig& rig)
{
    return BrowserRig::items(rig.w.lstSongs);
}
QStringList artists(const BrowserRig& rig)
{
    return BrowserRig::items(rig.w.lstArtists);
}

TEST(SearchWords, EveryWordMustOccurInTheText)
{
    struct Case {
        const char* find;
        const char* in;
        bool found;
    };
    const Case cases[] = {
        {"moon", "blue moon", true},
        {"moon blue", "blue moon", true},
        {"moon blue", "moon river", false},
        {"Moon", "moon", false},  // case-sensitive: DoSearch lowers both texts
        {"", "anything", true},
        {"", "", true},
        {"  moon ", "moon", true},  // empty words are found in any non-empty text
        {" ", "", false},
        {".*", "anything", false},  // no pattern language
        {"a\\b \"q\"", "a\\b said \"q\"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allWordsIn(searchWords(QString::fromUtf8(c.find)), QString::fromUtf8(c.in)), c.found)
            << c.find << " in " << c.in;
}

TEST(Search, AllWordsMustBeInOneOfTheThreeTexts)
{
    BrowserRig rig(sample());
    rig.type(QStringLiteral("moon blue"));
    // "Star Blue" / "Moon River" has one word in the artist and the other in the title.
    EXPECT_EQ(artists(rig), L({"Harbor Lights"}));
    EXPECT_EQ(songs(rig), L({"Blue Moon"}));
    EXPECT_TRUE(rig.s().Search);
    EXPECT_TRUE(rig.s().SearchingText);
    EXPECT_EQ(rig.s().SearchText, QStringLiteral("moon blue"));
    EXPECT_TRUE(rig.w.cmdClear.isEnabled());
    EXPECT_TRUE(rig.w.tbsFilter.isEnabled());
    EXPECT_TRUE(rig.w.Picture2.isEnabled());
    EXPECT_FALSE(rig.s().SearchRunning);
    EXPECT_FALSE(rig.s().ListsBusy);
}

TEST(Search, IgnoresCaseAndExtraSpaces)
{
    const char* texts[] = {"moon", "MOON", "  Moon  ", "moon  "};
    for (const char* t : texts) {
        BrowserRig rig(sample());
        rig.type(QString::fromUtf8(t));
        EXPECT_EQ(artists(rig), L({"Harbor Lights", "Moon Unit", "Star Blue"})) << t;
        EXPECT_EQ(songs(rig), L({"alpha", "beta clip", "Blue Moon", "Moon River", "Moon Video"})) << t;
        EXPECT_EQ(rig.w.lstArtists.text(0), QStringLiteral("All (3 Artists)"));
    }
}

TEST(Search, SpacesAloneDoNotSearchAndEndATextSearch)
{
    BrowserRig rig(sample());
    const int fills = rig.w.lstArtists.fills;
    rig.type(QStringLiteral("   "));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_EQ(rig.w.lstArtists.fills, fills);

    rig.type(QStringLiteral("riot"));
    EXPECT_EQ(artists(rig), L({"Quiet Riot"}));
    EXPECT_EQ(rig.w.lstArtists.text(0), QStringLiteral("All (1 Artist)"));
    rig.type(QStringLiteral("  "));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_FALSE(rig.s().SearchingText);
    EXPECT_EQ(artists(rig).size(), 4);
    EXPECT_EQ(rig.w.txtSearch.text(), QStringLiteral("  "));
}

TEST(Search, MatchingArtistBringsTracksOfTheTabsKind)
{
    BrowserRig rig(sample());
    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    rig.type(QStringLiteral("unit"));
    EXPECT_EQ(songs(rig), L({"alpha"}));
    rig.w.tbsFilter.userSelect(QStringLiteral("All Files"));  // the text stays in force
    EXPECT_TRUE(rig.s().Search);
    EXPECT_EQ(songs(rig), L({"alpha", "beta clip"}));
}

TEST(Search, NoMatchEmptiesAndDisablesTheListsSilently)
{
    BrowserRig rig(sample());
    const QString status = rig.w.lblMessage.text();
    rig.type(QStringLiteral("zzz"));
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_EQ(rig.w.lblMessage.text(), status);
    EXPECT_TRUE(rig.s().Search);
    rig.type(QStringLiteral("crash"));
    EXPECT_EQ(songs(rig), L({"Crash"}));
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs})
        EXPECT_TRUE(list->isEnabled());
    // And Clear from an empty view returns with every All row current.
    rig.type(QStringLiteral("zzz"));
    rig.browser.cmdClear_Click();
    EXPECT_EQ(artists(rig).size(), 4);
    for (FakeCheckList* list : {&rig.w.lstArtists, &rig.w.lstAlbums, &rig.w.lstSongs}) {
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->isEnabled());
    }
}

TEST(Search, AnyTextIsJustText)
{
    const QString texts[] = {
        QStringLiteral("\"quoted\""),         QStringLiteral("back\\slash"),    QStringLiteral(".*"),
        QStringLiteral("[a-z]+ (x|y) $1 %s"), QString(10000, QLatin1Char('m')), QStringLiteral("\U0001F3B5 \u00e9")};
    for (const QString& t : texts) {
        BrowserRig rig(sample());
        rig.type(t);
        EXPECT_TRUE(rig.s().Search);
        EXPECT_EQ(rig.w.lstArtists.count(), 0) << t.left(20).toStdString();
    }
    BrowserRig rig(sample());
    rig.type(QStringLiteral("m.*n"));
    EXPECT_EQ(rig.w.lstArtists.count(), 0);
}

TEST(Search, TicksGivenInAViewSurviveItAndHiddenTicksStay)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Quiet Riot"));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Bang")));
    rig.w.lstArtists.userClick(0);
    const double before = rig.s().SelectedSize;

    rig.type(QStringLiteral("moon"));
    EXPECT_TRUE(rig.s().HiddenChecks);
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 0);
    EXPECT_TRUE(rig.w.cmdCopy.isEnabled());  // Bang is ticked, only hidden

    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Blue Moon")));
    EXPECT_EQ(rig.s().SelectedSize, before + (1 << 20));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Blue Moon")));
    EXPECT_EQ(rig.s().SelectedSize, before);
    EXPECT_TRUE(rig.w.cmdCopy.isEnabled());
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Blue Moon")));

    rig.browser.cmdClear_Click();
    EXPECT_FALSE(rig.s().Search);
    EXPECT_FALSE(rig.s().HiddenChecks);
    EXPECT_TRUE(
        rig.track(QStringLiteral("Harbor Lights"), QStringLiteral("Night Songs"), QStringLiteral("Blue Moon")).Checked);
    EXPECT_TRUE(rig.album(QStringLiteral("Harbor Lights"), QStringLiteral("Night Songs")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Harbor Lights")).Checked);
    EXPECT_FALSE(rig.album(QStringLiteral("Harbor Lights"), QStringLiteral("Morning")).Checked);
    EXPECT_TRUE(rig.track(QStringLiteral("Quiet Riot"), QStringLiteral("Metal"), QStringLiteral("Bang")).Checked);
    EXPECT_EQ(rig.browser.GetSelSongCount(), 2);
    EXPECT_EQ(rig.s().SelectedSize, 2.0 * (1 << 20));  // no recount on leaving: already right
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 2.0 MB of 9.0 MB"));
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 2);
}

TEST(Search, CopyButtonFollowsVisibleTicksWithoutHiddenOnes)
{
    BrowserRig rig(sample());
    rig.type(QStringLiteral("moon"));
    EXPECT_FALSE(rig.s().HiddenChecks);
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("alpha")));
    EXPECT_TRUE(rig.w.cmdCopy.isEnabled());
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("alpha")));
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
}

TEST(Search, AnAlbumUntickedInAViewIsTickedAgainByItsHiddenTracks)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Harbor Lights"));
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("Night Songs")));  // all three tracks
    rig.type(QStringLiteral("rain"));
    ASSERT_EQ(songs(rig), L({"City Rain"}));
    rig.w.lstAlbums.userTick(rig.row(rig.w.lstAlbums, QStringLiteral("Night Songs")));  // untick in the view
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 0);
    rig.browser.cmdClear_Click();
    EXPECT_FALSE(
        rig.track(QStringLiteral("Harbor Lights"), QStringLiteral("Night Songs"), QStringLiteral("City Rain")).Checked);
    EXPECT_TRUE(
        rig.track(QStringLiteral("Harbor Lights"), QStringLiteral("Night Songs"), QStringLiteral("Blue Moon")).Checked);
    EXPECT_TRUE(rig.album(QStringLiteral("Harbor Lights"), QStringLiteral("Night Songs")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Harbor Lights")).Checked);
}

TEST(Search, RememberedItemsAreCurrentAgainWhenInTheView)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Harbor Lights"));
    rig.clickAlbum(QStringLiteral("Night Songs"));
    rig.clickSong(QStringLiteral("Blue Moon"));

    rig.type(QStringLiteral("moon"));
    EXPECT_EQ(rig.currentText(rig.w.lstArtists), QStringLiteral("Harbor Lights"));
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Night Songs"));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("Blue Moon"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Harbor Lights / Night Songs / Blue Moon"));

    rig.type(QStringLiteral("moon v"));  // Blue Moon leaves the view; the song list's All row is current
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Night Songs"));
    EXPECT_EQ(rig.w.lstSongs.currentRow(), 0);

    rig.type(QStringLiteral("moon"));
    rig.clickSong(QStringLiteral("Blue Moon"));
    rig.browser.cmdClear_Click();
    EXPECT_EQ(artists(rig).size(), 4);
    EXPECT_EQ(rig.currentText(rig.w.lstArtists), QStringLiteral("Harbor Lights"));
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Night Songs"));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("Blue Moon"));
    EXPECT_EQ(rig.w.lblFullName.caption, QStringLiteral("Harbor Lights / Night Songs / Blue Moon"));
}

TEST(Search, TypingDuringAPassGivesOneRestartedPassWithTheFinalText)
{
    BrowserRig rig(sample());
    const int fills = rig.w.lstArtists.fills;
    bool typed = false;
    rig.w.eventPump.onProcessEvents = [&] {
        if (typed)
            return;
        typed = true;
        for (const char* t : {"ri", "rio", "riot"})
            rig.type(QString::fromUtf8(t));
        rig.browser.cmdSearch_Click();  // a click meanwhile only asks for the restart too
        rig.browser.cmdClear_Click();
        EXPECT_TRUE(rig.s().SearchRunning);
        EXPECT_TRUE(rig.s().SearchRestart);
    };
    rig.type(QStringLiteral("r"));
    EXPECT_TRUE(typed);
    EXPECT_EQ(rig.w.lstArtists.fills, fills + 1);
    EXPECT_EQ(rig.s().SearchText, QStringLiteral("riot"));
    EXPECT_EQ(artists(rig), L({"Quiet Riot"}));
    EXPECT_FALSE(rig.s().SearchRestart);
    EXPECT_FALSE(rig.s().SearchRunning);
    EXPECT_TRUE(rig.w.tbsFilter.isEnabled());
    // The restarted pass began from the full library, not from the first pass's view.
    EXPECT_EQ(rig.lib.Artists.size(), 4u);
}

TEST(Search, ABoxEmptiedDuringAPassEndsTheTextSearch)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Star Blue"));
    rig.w.eventPump.onProcessEvents = [&] {
        rig.w.eventPump.onProcessEvents = nullptr;
        rig.type(QString());
    };
    rig.type(QStringLiteral("moon"));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_FALSE(rig.s().SearchingText);
    EXPECT_FALSE(rig.w.cmdClear.isEnabled());
    EXPECT_EQ(artists(rig).size(), 4);
    EXPECT_EQ(rig.currentText(rig.w.lstArtists), QStringLiteral("Star Blue"));
    EXPECT_FALSE(rig.s().ListsBusy);

    // Under a type tab the view falls back to that kind alone.
    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    rig.w.eventPump.onProcessEvents = [&] {
        rig.w.eventPump.onProcessEvents = nullptr;
        rig.type(QStringLiteral(" "));
    };
    rig.type(QStringLiteral("harbor"));
    EXPECT_TRUE(rig.s().Search);
    EXPECT_FALSE(rig.s().SearchingText);
    EXPECT_EQ(songs(rig), L({"beta clip", "Moon Video"}));
}

TEST(Search, TicksAndClicksDuringAPassAreIgnored)
{
    BrowserRig rig(sample());
    rig.w.eventPump.onProcessEvents = [&] {
        rig.w.eventPump.onProcessEvents = nullptr;
        rig.w.lstArtists.userTick(0);
        rig.w.lstAlbums.userClick(1);
    };
    rig.type(QStringLiteral("moon"));
    EXPECT_EQ(rig.browser.GetSelSongCount(), 0);
    EXPECT_EQ(rig.w.lstArtists.checkedCount(), 0);
    EXPECT_EQ(rig.w.lstAlbums.currentRow(), 0);
}

TEST(Search, ClearButton)
{
    BrowserRig rig(sample());
    rig.w.cmdClear.setEnabled(true);
    const int fills = rig.w.lstArtists.fills;
    rig.browser.cmdClear_Click();  // nothing to end: focus and disable only
    EXPECT_FALSE(rig.w.cmdClear.isEnabled());
    EXPECT_TRUE(rig.w.txtSearch.focused);
    EXPECT_EQ(rig.w.lstArtists.fills, fills);

    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    rig.type(QStringLiteral("harbor"));
    EXPECT_EQ(songs(rig), L({"Moon Video"}));
    rig.browser.cmdClear_Click();  // the text search ends; every video stays
    EXPECT_EQ(songs(rig), L({"beta clip", "Moon Video"}));
    EXPECT_TRUE(rig.s().Search);
    EXPECT_FALSE(rig.s().SearchingText);
    EXPECT_EQ(rig.w.txtSearch.text(), QStringLiteral("harbor"));
    EXPECT_FALSE(rig.w.cmdClear.isEnabled());
}

TEST(Search, FocusAndDefaultButton)
{
    BrowserRig rig(sample());
    rig.w.txtSearch.blur();
    rig.w.cmdSearch.isDefault = true;
    rig.browser.lblSearch_Click();
    EXPECT_TRUE(rig.w.txtSearch.focused);
    EXPECT_EQ(rig.w.txtSearch.selectAllCount, 1);
    rig.w.txtSearch.blur();
    EXPECT_FALSE(rig.w.cmdSearch.isDefault);
}

TEST(TypeFilter, TabsNarrowToAKindAndAllFilesBringsTheLibraryBack)
{
    BrowserRig rig(sample());
    rig.clickArtist(QStringLiteral("Harbor Lights"));
    rig.clickAlbum(QStringLiteral("Night Songs"));
    rig.clickSong(QStringLiteral("City Rain"));

    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    EXPECT_FALSE(rig.s().SearchingText);
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (2 Songs)", "Blue Moon", "City Rain"}));
    EXPECT_EQ(rig.currentText(rig.w.lstSongs), QStringLiteral("City Rain"));
    EXPECT_FALSE(rig.w.cmdClear.isEnabled());

    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    EXPECT_EQ(artists(rig), L({"Harbor Lights", "Moon Unit"}));  // artists without videos left out
    EXPECT_EQ(rig.w.lstSongs.texts(), L({"All (1 Video)", "Moon Video"}));

    rig.w.tbsFilter.userSelect(QStringLiteral("All Files"));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_EQ(artists(rig).size(), 4);
    EXPECT_EQ(rig.currentText(rig.w.lstArtists), QStringLiteral("Harbor Lights"));
    EXPECT_EQ(rig.currentText(rig.w.lstAlbums), QStringLiteral("Night Songs"));
    EXPECT_EQ(rig.w.lstSongs.currentRow(), 0);  // City Rain was not in the video view
}

TEST(TypeFilter, TheHandledTabAgainDoesNothing)
{
    BrowserRig rig(sample());
    const int fills = rig.w.lstArtists.fills;
    rig.w.tbsFilter.userReselect();  // "All Files" counts as handled from the start
    EXPECT_EQ(rig.w.lstArtists.fills, fills);
    EXPECT_EQ(rig.s().LastTab, QStringLiteral("All Files"));
    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    rig.w.tbsFilter.userReselect();
    EXPECT_EQ(rig.w.lstArtists.fills, fills + 1);
}

TEST(TypeFilter, ANewIpodNeverBringsBackTheOldOne)
{
    BrowserRig rig(sample());
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Bang")));
    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    ASSERT_TRUE(rig.s().HiddenChecks);
    rig.loadAnother({makeArtist(QStringLiteral("Newcomer"),
                                {makeAlbum(QStringLiteral("First"), {makeTrack(QStringLiteral("one")),
                                                                     makeTrack(QStringLiteral("film"), 2, 2)})})});
    EXPECT_EQ(rig.w.tbsFilter.selectedCaption(), QStringLiteral("All Files"));
    EXPECT_EQ(rig.s().LastTab, QStringLiteral("All Files"));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_FALSE(rig.s().HiddenChecks);
    EXPECT_FALSE(rig.w.cmdCopy.isEnabled());
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 0 KB of 1 KB"));
    rig.w.tbsFilter.userSelect(QStringLiteral("Video"));
    EXPECT_EQ(songs(rig), L({"film"}));
    rig.w.tbsFilter.userSelect(QStringLiteral("All Files"));
    EXPECT_EQ(artists(rig), L({"Newcomer"}));
    EXPECT_EQ(rig.lib.Artists.size(), 1u);
}

TEST(TypeFilter, IgnoredWhileNoMusicIsLoaded)
{
    BrowserRig rig(std::vector<ArtistRecord>{});
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("No music found."));
    EXPECT_FALSE(rig.w.lstArtists.isEnabled());
    EXPECT_FALSE(rig.w.txtSearch.isEnabled());
    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    EXPECT_FALSE(rig.s().Search);
    EXPECT_EQ(rig.w.lstArtists.count(), 0);
}

TEST(LeavingTheView, UpdateOldArtistsNeedsAFilteredViewWithRows)
{
    BrowserRig rig(sample());
    rig.browser.UpdateOldArtists();  // normal view: nothing to write back
    EXPECT_EQ(rig.browser.GetSelSongCount(), 0);

    rig.type(QStringLiteral("zzz"));  // a view without rows
    const ArtistList old = rig.lib.Artists;
    rig.browser.UpdateOldArtists();
    ASSERT_EQ(rig.lib.Artists.size(), old.size());
    EXPECT_EQ(rig.lib.Artists[0].Checked, old[0].Checked);
}

TEST(LeavingTheView, ClearDuringASearchKeepsTheListsForThePass)
{
    BrowserRig rig(sample());
    rig.type(QStringLiteral("moon"));
    const QStringList shown = rig.w.lstSongs.texts();
    rig.browser.Clear(false);  // Search still set: the full library is back, the lists stay
    EXPECT_EQ(rig.browser.view().Artists().size(), 4u);
    EXPECT_EQ(rig.w.lstSongs.texts(), shown);
    EXPECT_FALSE(rig.s().ListsBusy);
    EXPECT_FALSE(rig.browser.view().filtered());
}

TEST(SelectionSummary, FilteredViewMovesTheLibraryTotalByTheChange)
{
    BrowserRig rig(sample());
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Quiet Riot")));  // 2 MB, hidden below
    rig.type(QStringLiteral("moon"));
    EXPECT_EQ(rig.s().SearchSelectedSize, 0);
    EXPECT_EQ(rig.s().SelectedSize, 2.0 * (1 << 20));
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Moon Unit")));
    EXPECT_EQ(rig.s().SearchSelectedSize, 2.0 * (1 << 20));
    EXPECT_EQ(rig.s().SelectedSize, 4.0 * (1 << 20));
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 4.0 MB of 9.0 MB"));
    EXPECT_FLOAT_EQ(rig.w.prgCopy.value, 4.0f * (1 << 20));
    EXPECT_FLOAT_EQ(rig.w.prgCopy.maximum, 9.0f * (1 << 20));

    // A new pass starts from the view's own count again.
    rig.type(QStringLiteral("moon u"));
    EXPECT_EQ(rig.s().SearchSelectedSize, 2.0 * (1 << 20));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("alpha")));
    EXPECT_EQ(rig.s().SelectedSize, 3.0 * (1 << 20));

    // Recording the start count rewrites label and bar from the unchanged total.
    rig.w.lblMessage.setText(QString());
    rig.browser.CalculateSize(true);
    EXPECT_EQ(rig.s().SearchSelectedSize, 1.0 * (1 << 20));
    EXPECT_EQ(rig.s().SelectedSize, 3.0 * (1 << 20));
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 3.0 MB of 9.0 MB"));
}

TEST(SelectionSummary, AnEmptyViewCountsAsNothingTicked)
{
    // After a pass that found nothing, the copy run's closing recount must not subtract the
    // count of the view shown before it.
    BrowserRig rig(sample());
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Bang")));
    rig.type(QStringLiteral("bang"));
    ASSERT_EQ(rig.s().SearchSelectedSize, 1.0 * (1 << 20));
    rig.type(QStringLiteral("zzz"));
    rig.browser.UpdateOldArtists();  // what a copy run does first
    rig.browser.CalculateSize(false);
    EXPECT_EQ(rig.s().SelectedSize, 1.0 * (1 << 20));
    EXPECT_EQ(rig.w.lblMessage.text(), QStringLiteral("Selected: 1.0 MB of 9.0 MB"));
}

TEST(CopyRun, CopiesFromTheFullLibraryAndGetsTheViewBack)
{
    BrowserRig rig(sample());
    rig.w.lstArtists.userTick(rig.row(rig.w.lstArtists, QStringLiteral("Quiet Riot")));
    rig.type(QStringLiteral("moon"));
    rig.w.lstSongs.userTick(rig.row(rig.w.lstSongs, QStringLiteral("Moon River")));

    rig.browser.UpdateOldArtists();  // what a copy run does first: it copies from the loaded library
    ASSERT_EQ(rig.lib.Artists.size(), 4u);
    EXPECT_TRUE(rig.track(QStringLiteral("Star Blue"), QStringLiteral("Sky"), QStringLiteral("Moon River")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Star Blue")).Checked);
    EXPECT_TRUE(rig.artist(QStringLiteral("Quiet Riot")).Checked);
    EXPECT_EQ(tickedTrackCount(rig.lib.Artists), 3);

    rig.browser.DisableControls();
    EXPECT_FALSE(rig.w.lstSongs.isEnabled());
    EXPECT_FALSE(rig.w.tbsFilter.isEnabled());
    EXPECT_FALSE(rig.w.txtSearch.isEnabled());
    rig.browser.EnableControls();
    EXPECT_EQ(rig.browser.view().Artists().size(), 3u);
    EXPECT_TRUE(rig.w.lstSongs.isEnabled());
    EXPECT_TRUE(rig.w.cmdClear.isEnabled());  // a text search is in force
    rig.browser.CalculateSize(false);
    EXPECT_EQ(rig.s().SelectedSize, 3.0 * (1 << 20));

    // The view goes on working, and ending it keeps every tick.
    rig.browser.cmdClear_Click();
    EXPECT_EQ(rig.browser.GetSelSongCount(), 3);
}

}  // namespace
}  // namespace quillet::test
