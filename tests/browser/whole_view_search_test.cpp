// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// A search that every track matches (the first letter typed, often): the filtered view holds the
// whole library again and must list it exactly as the loaded library is listed, with its ticks,
// its rows' tracks and the ticks given in it going back to the right tracks.

#include "browser_rig.h"

namespace quillet::test {
namespace {

// Every title holds an "o"; "Lux" and its album do not, so its tracks are kept one by one by
// their titles. Twelve songs, several titled alike, so that equal titles are ordered by their
// collection numbers' digits ("Song" 10 before "Song" 9).
Library everyTitleHoldsO()
{
    Library lib = makeLibrary({
        makeArtist(QStringLiteral("Nova"),
                   {makeAlbum(QStringLiteral("Red"),
                              {makeTrack(QStringLiteral("Song"), 1), makeTrack(QStringLiteral("Song"), 2),
                               makeTrack(QStringLiteral("Song 1"), 3), makeTrack(QStringLiteral("Hello"), 4)}),
                    makeAlbum(QStringLiteral("Blue"),
                              {makeTrack(QStringLiteral("Song"), 1), makeTrack(QStringLiteral("Intro"), 2),
                               makeTrack(QStringLiteral("Song10"), 3)})}),
        makeArtist(QStringLiteral("Lux"), {makeAlbum(QStringLiteral("Days"), {makeTrack(QStringLiteral("Song"), 1),
                                                                              makeTrack(QStringLiteral("Solo"), 2),
                                                                              makeTrack(QStringLiteral("song"), 3)})}),
        makeArtist(QStringLiteral("Orb"), {makeAlbum(QStringLiteral("Go"), {makeTrack(QStringLiteral("Song"), 1),
                                                                            makeTrack(QStringLiteral("Go"), 2)})}),
    });
    // A few ticks, as the lists leave them: an album and an artist ticked with only some of
    // their tracks.
    lib.Artists[0].Albums[0].Tracks[1].Checked = true;
    lib.Artists[0].Albums[0].Checked = true;
    lib.Artists[0].Checked = true;
    lib.Artists[1].Albums[0].Tracks[2].Checked = true;
    lib.Artists[1].Albums[0].Checked = true;
    lib.Artists[1].Checked = true;
    return lib;
}

/// What one list shows: texts and ticks, All row included.
struct Shown {
    QStringList texts;
    std::vector<bool> ticks;
    bool operator==(const Shown&) const = default;
};

Shown shown(const FakeCheckList& list)
{
    return {list.texts(), list.ticks()};
}

/// The file of each song row's track.
QStringList songPaths(const BrowserRig& rig)
{
    QStringList paths;
    for (int r = 1; r < rig.w.lstSongs.count(); ++r) {
        const TrackRecord* track = rig.browser.songOfRow(r);
        paths.append(track ? track->Path.toString() : QStringLiteral("<none>"));
    }
    return paths;
}

struct Lists {
    Shown artists, albums, songs;
    QStringList paths;
    bool operator==(const Lists&) const = default;
};

Lists listsOf(const BrowserRig& rig)
{
    return {shown(rig.w.lstArtists), shown(rig.w.lstAlbums), shown(rig.w.lstSongs), songPaths(rig)};
}

void PrintTo(const Shown& s, std::ostream* os)
{
    for (qsizetype r = 0; r < s.texts.size(); ++r)
        *os << (r > 0 ? " | " : "") << (s.ticks.at(static_cast<std::size_t>(r)) ? "[x] " : "[ ] ")
            << s.texts[r].toStdString();
}

void PrintTo(const Lists& l, std::ostream* os)
{
    for (const Shown* s : {&l.artists, &l.albums, &l.songs}) {
        PrintTo(*s, os);
        *os << "\n";
    }
    *os << l.paths.join(QStringLiteral(" | ")).toStdString();
}

TEST(WholeViewSearch, ListsTheWholeLibraryAsLoadedWithItsTicksAndTracks)
{
    BrowserRig rig(everyTitleHoldsO());
    const Lists loaded = listsOf(rig);
    const int busy = rig.w.mousePointer.busyCount;
    const auto building = rig.w.lblMessage.repainted.count(QStringLiteral("Building lists..."));

    rig.type(QStringLiteral("o"));
    ASSERT_TRUE(rig.browser.view().filtered());
    EXPECT_EQ(listsOf(rig), loaded);
    EXPECT_FALSE(rig.s().HiddenChecks);
    // The view's whole song list is the loaded library's, taken as it is: nothing is built, so
    // "Building lists..." is not painted over the window for it.
    EXPECT_EQ(rig.w.mousePointer.busyCount, busy + 1);
    EXPECT_EQ(rig.w.lblMessage.repainted.count(QStringLiteral("Building lists...")), building);

    // One artist and back to the All rows: the view's own cached list.
    rig.clickArtist(QStringLiteral("Lux"));
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), L({"Song", "Solo", "song"}));
    rig.w.lstArtists.userClick(0);
    EXPECT_EQ(listsOf(rig), loaded);
}

TEST(WholeViewSearch, TicksGivenInItReachTheTracksOfTheirRows)
{
    BrowserRig rig(everyTitleHoldsO());
    rig.type(QStringLiteral("o"));
    // The rows of Lux's "Song" and Orb's "Go" ticked, found by their tracks' files.
    const QStringList paths = songPaths(rig);
    const QString luxSong =
        rig.track(QStringLiteral("Lux"), QStringLiteral("Days"), QStringLiteral("Song")).Path.toString();
    const QString orbGo = rig.track(QStringLiteral("Orb"), QStringLiteral("Go"), QStringLiteral("Go")).Path.toString();
    rig.w.lstSongs.userTick(static_cast<int>(paths.indexOf(luxSong)) + 1);
    rig.w.lstSongs.userTick(static_cast<int>(paths.indexOf(orbGo)) + 1);
    rig.browser.cmdClear_Click();
    ASSERT_FALSE(rig.browser.view().filtered());

    EXPECT_TRUE(rig.track(QStringLiteral("Lux"), QStringLiteral("Days"), QStringLiteral("Song")).Checked);
    EXPECT_FALSE(rig.track(QStringLiteral("Lux"), QStringLiteral("Days"), QStringLiteral("Solo")).Checked);
    EXPECT_TRUE(rig.track(QStringLiteral("Orb"), QStringLiteral("Go"), QStringLiteral("Go")).Checked);
    EXPECT_FALSE(rig.track(QStringLiteral("Orb"), QStringLiteral("Go"), QStringLiteral("Song")).Checked);
    EXPECT_EQ(rig.browser.GetSelSongCount(), 4);  // the two ticked at the load, and these two
}

TEST(WholeViewSearch, NarrowingItListsAsTheNarrowerSearchAlone)
{
    BrowserRig narrowed(everyTitleHoldsO());
    narrowed.type(QStringLiteral("o"));
    narrowed.type(QStringLiteral("so"));
    BrowserRig direct(everyTitleHoldsO());
    direct.type(QStringLiteral("so"));
    EXPECT_EQ(listsOf(narrowed), listsOf(direct));
    EXPECT_EQ(BrowserRig::items(narrowed.w.lstSongs).size(), 9);

    // Widened again to every title: the whole library's lists once more.
    BrowserRig loaded(everyTitleHoldsO());
    narrowed.type(QStringLiteral("o"));
    EXPECT_EQ(listsOf(narrowed), listsOf(loaded));
}

TEST(WholeViewSearch, TheAudioTabNamesItsSongsInTheAllRow)
{
    // Every track is audio: the Audio tab keeps them all, under its own noun.
    BrowserRig rig(everyTitleHoldsO());
    const Lists loaded = listsOf(rig);
    rig.w.tbsFilter.userSelect(QStringLiteral("Audio"));
    ASSERT_TRUE(rig.browser.view().filtered());
    EXPECT_EQ(rig.w.lstSongs.text(0), QStringLiteral("All (12 Songs)"));
    EXPECT_EQ(songPaths(rig), loaded.paths);
    EXPECT_EQ(BrowserRig::items(rig.w.lstSongs), loaded.songs.texts.mid(1));
    rig.w.tbsFilter.userSelect(QStringLiteral("All Files"));
    EXPECT_EQ(listsOf(rig), loaded);
}

}  // namespace
}  // namespace quillet::test
