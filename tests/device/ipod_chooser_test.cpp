// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The iPod chooser against real folders: the rescan, the timer's wait for an iPod, and the load of
// the chosen iPod into the browser's lists, with fake volumes and recording window controls.

#include "device/ipod_chooser.h"

#include "device/library_load.h"
#include "support/chooser_parts.h"
#include "support/fake_volume_source.h"
#include "support/itunesdb_writer.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::ITunesTrack;

ITunesTrack song(const QString& artist, const QString& album, const QString& title, int number = 1,
                 const QString& kind = QStringLiteral("MPEG audio file"))
{
    ITunesTrack t;
    t.artist = artist;
    t.album = album;
    t.title = title;
    t.trackNumber = static_cast<quint32>(number);
    t.kind = kind;
    t.fileSize = 1000;
    t.location = test::musicLocation(1, title + QStringLiteral(".mp3"));
    return t;
}

class ChooserTest : public ::testing::Test, protected test::ChooserParts {
  protected:
    QTemporaryDir dir;
    test::FakeVolumeSource volumes;
    IPodChooser chooser = chooserOver(volumes);

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    /// A folder holding an iPod whose iTunesDB lists `tracks`.
    QString makeIPod(const QString& name, const std::vector<ITunesTrack>& tracks,
                     const test::ITunesDBOptions& options = {})
    {
        const QString root = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(root));
        EXPECT_TRUE(test::writeIPodFolder(root, tracks, options));
        return root;
    }

    /// Plugs in a removable volume at `root` labelled `label`.
    QString plug(const QString& root, const QString& label)
    {
        volumes.add(root, label, true);
        return QLatin1Char('(') + root + QStringLiteral(") ") + label;
    }

    /// How many times a reader ran (each starts with "Please wait...").
    qsizetype readerRuns() const { return host.statusHistory.count(QStringLiteral("Please wait...")); }

    /// The view after the rescan emptied it.
    void expectEmptiedView()
    {
        for (const test::FakeCheckList* list : {&window.lstArtists, &window.lstAlbums, &window.lstSongs}) {
            EXPECT_EQ(list->count(), 0);
            EXPECT_FALSE(list->isEnabled());
        }
        EXPECT_FALSE(window.cmdCopy.isEnabled());
        EXPECT_FALSE(window.cmdSearch.isEnabled());
        EXPECT_FALSE(window.cmdClear.isEnabled());
        EXPECT_FALSE(window.txtSearch.isEnabled());
        EXPECT_EQ(window.txtSearch.text(), QString());
        EXPECT_EQ(window.lblFullName.caption, QString());
        EXPECT_EQ(window.tbsFilter.selectedCaption(), kTabAllFiles);
        EXPECT_TRUE(browser.state().IgnoreTabClick);
        EXPECT_EQ(chooser.LoadedEntry(), QString());
        EXPECT_EQ(device.Combo1.shownText(), QString());
    }
};

TEST_F(ChooserTest, ListsRemovableVolumesWithATrackDatabaseInTheSourcesOrder)
{
    const QString first = makeIPod(QStringLiteral("first"), {song("A", "B", "C")});
    const QString fixed = makeIPod(QStringLiteral("fixed"), {song("A", "B", "C")});
    const QString empty = dir.filePath(QStringLiteral("no-database"));
    ASSERT_TRUE(QDir().mkpath(empty + QStringLiteral("/iPod_Control/iTunes")));
    const QString upper = dir.filePath(QStringLiteral("upper"));
    ASSERT_TRUE(test::writeIPodFolder(upper, {song("A", "B", "C")}));
    ASSERT_TRUE(QDir(upper).rename(QStringLiteral("iPod_Control"), QStringLiteral("IPOD_CONTROL")));
    const QString named = makeIPod(QStringLiteral("backup"), {song("A", "B", "C")});

    plug(first, QStringLiteral("MY IPOD"));
    volumes.add(fixed, QStringLiteral("DATA"), false);  // a fixed disk outside /media
    plug(empty, QStringLiteral("STICK"));
    plug(upper, QStringLiteral("COPIED"));
    volumes.add(named, QStringLiteral("backup"), false).named = true;

    chooser.Combo1_DropDown();

    EXPECT_EQ(device.Combo1.texts(), QStringList({QLatin1Char('(') + first + QStringLiteral(") MY IPOD"),
                                                  QLatin1Char('(') + upper + QStringLiteral(") COPIED"),
                                                  QLatin1Char('(') + named + QStringLiteral(") backup")}));
    EXPECT_EQ(device.Combo1.entryRoot(0), first);
    EXPECT_EQ(device.Combo1.entryRoot(1), upper);
    EXPECT_EQ(device.Combo1.entryRoot(2), named);
    // A rescan by itself loads nothing.
    EXPECT_EQ(device.Combo1.currentIndex(), -1);
    EXPECT_EQ(readerRuns(), 0);
    EXPECT_FALSE(device.timScan.isEnabled());
    EXPECT_FALSE(chooser.Scanning());
}

TEST(IPodCandidate, RemovableNamedOrMountedWhereAutomountersPutMedia)
{
    struct Case {
        const char* root;
        bool removable;
        bool named;
        bool expected;
    };
    const Case cases[] = {
        {"/media/alice/IPOD", false, false, true},
        {"/run/media/bob/IPOD", false, false, true},
        {"/media", false, false, true},
        {"/mediaX/IPOD", false, false, false},
        {"/home/alice/media/IPOD", false, false, false},
        {"/run/mediafiles", false, false, false},
        {"/mnt/ipod", false, false, false},
        {"/mnt/ipod", true, false, true},
        {"/home/alice/ipod-backup", false, true, true},
    };
    for (const Case& c : cases) {
        Volume v;
        v.root = QString::fromLatin1(c.root);
        v.removable = c.removable;
        v.named = c.named;
        EXPECT_EQ(isIPodCandidate(v), c.expected) << c.root << " removable " << c.removable;
    }
}

TEST_F(ChooserTest, EntryTextKeepsARootWithParenthesesBesideIt)
{
    const QString root = makeIPod(QStringLiteral("odd (name) x"), {song("Solo", "One", "Song")});
    const QString entry = plug(root, QStringLiteral("(E:) LABEL"));
    chooser.timScan_Timer();

    EXPECT_EQ(device.Combo1.shownText(), entry);
    EXPECT_EQ(device.Combo1.entryRoot(0), root);
    EXPECT_EQ(chooser.LoadedEntry(), entry);
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (1 Artist)", "Solo"}));
}

TEST_F(ChooserTest, TimerWaitsForAnIPodThenLoadsTheFirstOneListed)
{
    chooser.Combo1_DropDown();  // start-up finds nothing
    EXPECT_EQ(window.lblMessage.text(), kNoCompatibleIPod);
    EXPECT_TRUE(device.timScan.isEnabled());

    chooser.timScan_Timer();  // still nothing
    EXPECT_EQ(window.lblMessage.text(), kNoCompatibleIPod);
    EXPECT_TRUE(device.timScan.isEnabled());
    EXPECT_EQ(readerRuns(), 0);

    const QString e = makeIPod(QStringLiteral("e"), {song("Alpha", "A1", "a"), song("Beta", "B1", "b")});
    const QString g = makeIPod(QStringLiteral("g"), {song("Gamma", "G1", "g")});
    const QString entryE = plug(e, QStringLiteral("E IPOD"));
    plug(g, QStringLiteral("G IPOD"));
    const int repaintsBefore = device.Combo1.repaints;

    chooser.timScan_Timer();

    EXPECT_EQ(device.Combo1.count(), 2);
    EXPECT_EQ(device.Combo1.currentIndex(), 0);
    EXPECT_EQ(chooser.LoadedEntry(), entryE);
    EXPECT_EQ(readerRuns(), 1);
    EXPECT_FALSE(device.timScan.isEnabled());
    EXPECT_GT(device.Combo1.repaints, repaintsBefore);
    EXPECT_FALSE(chooser.Scanning());
    // The load: artist list with its All row current, the whole library below, the summary.
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (2 Artists)", "Alpha", "Beta"}));
    EXPECT_EQ(window.lstArtists.currentRow(), 0);
    EXPECT_EQ(window.lstAlbums.texts(), QStringList({"All (2 Albums)", "A1", "B1"}));
    EXPECT_EQ(window.lstSongs.count(), 3);
    EXPECT_TRUE(window.lblMessage.text().startsWith(QStringLiteral("Selected: 0 KB of ")))
        << qPrintable(window.lblMessage.text());
    EXPECT_TRUE(window.lstArtists.isEnabled());
    EXPECT_TRUE(window.txtSearch.isEnabled());
    EXPECT_TRUE(window.cmdSearch.isEnabled());
    EXPECT_FALSE(window.cmdCopy.isEnabled());
    EXPECT_FALSE(window.cmdClear.isEnabled());
    EXPECT_FALSE(browser.state().IgnoreTabClick);
    EXPECT_GE(window.lstArtists.focusCount, 1);
    EXPECT_TRUE(window.lblMessage.history.contains(QStringLiteral("Building lists...")));
    EXPECT_GE(window.mousePointer.busyCount, 1);
    EXPECT_FALSE(window.mousePointer.busy);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ChooserTest, ReopeningTheListKeepsTheLoadedIPodWithoutReloading)
{
    const QString root = makeIPod(QStringLiteral("ipod"), {song("Alpha", "A1", "a"), song("Beta", "B1", "b")});
    const QString entry = plug(root, QStringLiteral("MY IPOD"));
    chooser.timScan_Timer();
    ASSERT_EQ(readerRuns(), 1);
    window.lstArtists.userTick(1);
    ASSERT_TRUE(library.Artists.at(0).Checked || library.Artists.at(1).Checked);
    const ArtistList ticked = library.Artists;

    // Another iPod plugged in before it in the list.
    const QString other = makeIPod(QStringLiteral("other"), {song("Other", "O", "o")});
    std::vector<Volume> reordered{Volume{other, QStringLiteral("OTHER"), true, false}};
    for (const Volume& v : volumes.list)
        reordered.push_back(v);
    volumes.list = std::move(reordered);
    chooser.Combo1_DropDown();

    EXPECT_EQ(device.Combo1.count(), 2);
    EXPECT_EQ(device.Combo1.shownText(), entry);
    EXPECT_EQ(chooser.LoadedEntry(), entry);
    EXPECT_EQ(readerRuns(), 1);
    EXPECT_EQ(window.lstArtists.checked(1), true);
    EXPECT_FALSE(device.timScan.isEnabled());

    // Choosing it again while it is connected does nothing either.
    device.Combo1.userChoose(1);
    EXPECT_EQ(readerRuns(), 1);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(window.lstArtists.checked(1), true);
    ASSERT_EQ(library.Artists.size(), ticked.size());
    for (size_t i = 0; i < ticked.size(); ++i)
        EXPECT_EQ(library.Artists[i].Checked, ticked[i].Checked);
}

TEST_F(ChooserTest, ACompressedOnlyIPodIsFoundLoadedAndStillThere)
{
    // A nano 7G: only the compressed database, and a 0-byte iTunesDB beside it as syncing leaves.
    const QString root = dir.filePath(QStringLiteral("nano"));
    test::ITunesDBOptions packed;
    packed.compressed = true;
    ASSERT_TRUE(test::writeITunesCDBFile(
        root, test::iTunesDBBytes({song("Alpha", "A1", "a"), song("Beta", "B1", "b")}, packed)));
    ASSERT_TRUE(test::writeITunesDBFile(root, {}));
    const QString entry = plug(root, QStringLiteral("NANO"));

    chooser.timScan_Timer();
    EXPECT_EQ(chooser.LoadedEntry(), entry);
    EXPECT_EQ(readerRuns(), 1);
    EXPECT_EQ(library.TrackCount, 2);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(window.lstArtists.count(), 3);  // All, Alpha, Beta

    // Chosen again while connected: still there, nothing reported.
    device.Combo1.userChoose(0);
    EXPECT_TRUE(prompter.shown.empty());

    // Its compressed database gone, the empty iTunesDB alone is no iPod any more.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/iPod_Control/iTunes/iTunesCDB")));
    device.Combo1.userChoose(0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kErrorLoadingIPod);
}

TEST_F(ChooserTest, RemovalEmptiesTheViewAndStartsTheWait)
{
    const QString root =
        makeIPod(QStringLiteral("ipod"),
                 {song("Alpha", "A1", "a"), song("Alpha", "A1", "clip", 2, QStringLiteral("MPEG-4 video file"))});
    plug(root, QStringLiteral("MY IPOD"));
    chooser.timScan_Timer();
    ASSERT_EQ(window.lstArtists.count(), 2);
    window.lstSongs.userClick(1);
    window.txtSearch.userType(QStringLiteral("alpha"));  // a filtered view is shown
    ASSERT_TRUE(browser.state().Search);

    volumes.remove(root);
    chooser.Combo1_DropDown();

    expectEmptiedView();
    EXPECT_EQ(window.lblMessage.text(), kNoCompatibleIPod);
    EXPECT_TRUE(device.timScan.isEnabled());
    EXPECT_EQ(device.Combo1.count(), 0);

    // The tabs stay inert until a load succeeds.
    window.tbsFilter.userSelect(kTabVideo);
    EXPECT_EQ(window.lstArtists.count(), 0);
    EXPECT_EQ(window.lstSongs.count(), 0);
    EXPECT_EQ(window.lblMessage.text(), kNoCompatibleIPod);
}

TEST_F(ChooserTest, RemovalWithAnotherIPodLeftSelectsNothingAndDoesNotWait)
{
    const QString a = makeIPod(QStringLiteral("a"), {song("Alpha", "A1", "a")});
    const QString b = makeIPod(QStringLiteral("b"), {song("Beta", "B1", "b")});
    plug(a, QStringLiteral("A"));
    const QString entryB = plug(b, QStringLiteral("B"));
    chooser.timScan_Timer();
    ASSERT_EQ(device.Combo1.currentIndex(), 0);

    volumes.remove(a);
    chooser.Combo1_DropDown();

    expectEmptiedView();
    EXPECT_EQ(device.Combo1.texts(), QStringList({entryB}));
    EXPECT_FALSE(device.timScan.isEnabled());
    EXPECT_EQ(window.lblMessage.text(), QString());
    EXPECT_EQ(readerRuns(), 1);

    // Choosing the one left loads it.
    device.Combo1.userChoose(0);
    EXPECT_EQ(chooser.LoadedEntry(), entryB);
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (1 Artist)", "Beta"}));
    EXPECT_EQ(readerRuns(), 2);
}

TEST_F(ChooserTest, ChoosingTheLoadedIPodAfterItVanishedReportsAndRescans)
{
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "window active" : "window in the background");
        prompter.shown.clear();
        device.window.flashes = 0;
        volumes.list.clear();
        const QString root =
            makeIPod(active ? QStringLiteral("active") : QStringLiteral("background"), {song("Alpha", "A1", "a")});
        plug(root, QStringLiteral("MY IPOD"));
        chooser.timScan_Timer();
        ASSERT_EQ(window.lstArtists.count(), 2);
        device.window.active = active;

        // The folder is gone while the chooser still lists it.
        ASSERT_TRUE(QDir(root).removeRecursively());
        device.Combo1.userChoose(0);

        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error loading iPod."));
        EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
        EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(device.window.flashes, active ? 0 : 1);
        // The rescan no longer finds it.
        expectEmptiedView();
        EXPECT_EQ(device.Combo1.count(), 0);
        EXPECT_EQ(window.lblMessage.text(), kNoCompatibleIPod);
        EXPECT_TRUE(device.timScan.isEnabled());
    }
}

TEST_F(ChooserTest, ANewlyChosenIPodWithoutItsDatabaseReportsAndRescans)
{
    const QString a = makeIPod(QStringLiteral("a"), {song("Alpha", "A1", "a")});
    const QString b = makeIPod(QStringLiteral("b"), {song("Beta", "B1", "b")});
    const QString entryA = plug(a, QStringLiteral("A"));
    plug(b, QStringLiteral("B"));
    chooser.timScan_Timer();
    ASSERT_EQ(chooser.LoadedEntry(), entryA);

    ASSERT_TRUE(QFile::remove(b + QStringLiteral("/iPod_Control/iTunes/iTunesDB")));
    device.Combo1.userChoose(1);

    ASSERT_EQ(prompter.texts(), QStringList({kErrorLoadingIPod}));
    EXPECT_EQ(readerRuns(), 1);
    // LoadedEntry named B when the rescan ran, so nothing is selected and the view is empty,
    // though A is still listed.
    expectEmptiedView();
    EXPECT_EQ(device.Combo1.texts(), QStringList({entryA}));
    EXPECT_FALSE(device.timScan.isEnabled());
}

TEST_F(ChooserTest, BothDatabasesPresentTheSQLiteLibraryIsRead)
{
    const QString root = makeIPod(QStringLiteral("nano"), {song("From ITunesDB", "X", "x")});
    test::SqliteLibrary sqlite;
    test::SqliteRow row;
    row.title = QStringLiteral("y");
    row.artist = QStringLiteral("From SQLite");
    row.album = QStringLiteral("Y");
    row.location = QStringLiteral("F01/Y.mp3");
    sqlite.rows.push_back(row);
    ASSERT_EQ(test::writeSqliteIpod(root, sqlite), QString());
    plug(root, QStringLiteral("NANO"));

    chooser.timScan_Timer();

    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (1 Artist)", "From SQLite"}));
    EXPECT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join(QLatin1Char('\n')));
}

TEST_F(ChooserTest, NoMusicLeavesTheListsDisabledAndTheTabsInert)
{
    const QString root = makeIPod(QStringLiteral("empty"), {});
    const QString entry = plug(root, QStringLiteral("EMPTY"));

    chooser.timScan_Timer();

    EXPECT_EQ(window.lblMessage.text(), QStringLiteral("No music found."));
    EXPECT_EQ(chooser.LoadedEntry(), entry);
    EXPECT_EQ(device.Combo1.shownText(), entry);
    for (const test::FakeCheckList* list : {&window.lstArtists, &window.lstAlbums, &window.lstSongs}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_FALSE(window.cmdSearch.isEnabled());
    EXPECT_FALSE(window.cmdClear.isEnabled());
    EXPECT_FALSE(window.txtSearch.isEnabled());
    EXPECT_TRUE(browser.state().IgnoreTabClick);
    EXPECT_FALSE(window.mousePointer.busy);

    window.tbsFilter.userSelect(kTabAudio);
    EXPECT_EQ(window.lblMessage.text(), QStringLiteral("No music found."));
    EXPECT_EQ(window.lstArtists.count(), 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ChooserTest, AReaderErrorHalfWayBuildsTheListsFromTheTracksRead)
{
    std::vector<ITunesTrack> tracks;
    for (int i = 1; i <= 5; ++i)
        tracks.push_back(
            song(QStringLiteral("Artist %1").arg(i), QStringLiteral("Album"), QStringLiteral("t%1").arg(i)));
    // Cut the file inside the fourth track's header.
    const QByteArray full = test::iTunesDBBytes(tracks);
    std::vector<ITunesTrack> firstThree(tracks.begin(), tracks.begin() + 3);
    test::ITunesDBOptions noPlaylists;
    noPlaylists.playlistSection = false;
    const qsizetype cut = test::iTunesDBBytes(firstThree, noPlaylists).size() + 45;
    ASSERT_LT(cut, full.size());
    test::ITunesDBOptions options;
    options.truncateAt = cut;
    const QString root = makeIPod(QStringLiteral("cut"), tracks, options);
    plug(root, QStringLiteral("CUT"));

    chooser.timScan_Timer();

    ASSERT_EQ(host.errors.size(), 1) << qPrintable(host.errors.join(QLatin1Char('\n')));
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("Error "))) << qPrintable(host.errors[0]);
    EXPECT_EQ(library.TrackCount, 3);
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (3 Artists)", "Artist 1", "Artist 2", "Artist 3"}));
    EXPECT_EQ(window.lstSongs.count(), 4);
    EXPECT_TRUE(window.lstArtists.isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ChooserTest, ANewIPodComesUpUnfilteredAfterATypeFilterOnTheOldOne)
{
    const QString a =
        makeIPod(QStringLiteral("a"),
                 {song("Alpha", "A1", "a"), song("Alpha", "A2", "clip", 1, QStringLiteral("MPEG-4 video file"))});
    const QString b =
        makeIPod(QStringLiteral("b"),
                 {song("Beta", "B1", "b"), song("Beta", "B2", "film", 1, QStringLiteral("MPEG-4 video file"))});
    plug(a, QStringLiteral("A"));
    const QString entryB = plug(b, QStringLiteral("B"));
    chooser.timScan_Timer();
    window.tbsFilter.userSelect(kTabVideo);
    ASSERT_EQ(window.lstSongs.count(), 2);  // the All row and the clip

    device.Combo1.userChoose(1);

    EXPECT_EQ(chooser.LoadedEntry(), entryB);
    EXPECT_EQ(window.tbsFilter.selectedCaption(), kTabAllFiles);
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (1 Artist)", "Beta"}));
    EXPECT_EQ(window.lstSongs.count(), 3);  // audio and video
    // "All Files" is the view already handled: choosing it again shows the same library.
    window.tbsFilter.userSelect(kTabVideo);
    window.tbsFilter.userSelect(kTabAllFiles);
    EXPECT_EQ(window.lstArtists.texts(), QStringList({"All (1 Artist)", "Beta"}));
    EXPECT_EQ(window.lstSongs.count(), 3);
}

}  // namespace
}  // namespace quillet
