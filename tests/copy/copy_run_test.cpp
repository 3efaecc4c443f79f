// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_run.h"

#include "browser/browser.h"
#include "copy/chunked_copy.h"
#include "copy/copy_ahead.h"
#include "copy/scratch_name.h"
#include "headless/headless_controls.h"
#include "library/library_tree.h"

#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/qt_printers.h"
#include "support/recording_prompter.h"
#include "support/scoped_mount.h"
#include "support/scripted_overwrite_asker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::readFile;
using test::RecordingPrompter;
using test::ScriptedOverwriteAsker;
using test::writeFile;

/// Every folder under `folder`, relative, sorted.
QStringList foldersUnder(const QString& folder)
{
    QStringList folders;
    // Hidden folders are listed as well, so a dot folder left behind would show up in a test that
    // expects none. Links to folders are listed but not entered, because QDirIterator follows them
    // only with FollowSymlinks. Files are left out: a folder that holds just files appears as a
    // single entry.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(folder).relativeFilePath(it.next());
    // QDirIterator gives entries in no fixed order, so the list is sorted to be compared with
    // literal lists. A parent comes before what it holds, as "Half" before "Half/Copied".
    folders.sort();
    return folders;
}

/// One character of many code points: "e" under `marks` combining acute accents.
QString heavyCharacter(int marks)
{
    // U+0301 takes two bytes in UTF-8 and "e" takes one, so the result has 1 + 2 * marks bytes:
    // 300 marks make 601 bytes, far over a 255-byte name limit, and 126 marks make 253. To a
    // reader it is still one character, which is what the shortening of names has to cope with.
    return QStringLiteral("e") + QString(marks, QChar(0x0301));
}

/// A FAT file system in an image file, mounted at an empty folder through fusefat (a disk that
/// ignores letter case, as most music players' and many users' are). Unmounted when it goes.
class FatMount {
  public:
    // The constructor does not throw or assert. Each failure sets the reason and returns early
    // with m_mounted still false, so the caller can skip its test with that reason and the
    // destructor leaves the mount point alone.
    FatMount(const QString& image, const QString& mountPoint) : m_mountPoint(mountPoint)
    {
        // findExecutable without a folder list searches PATH, which for an ordinary user often has
        // no sbin folders. They are tried second, so an mkfs.vfat found through PATH wins.
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), sbin);
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        // The tools and the FUSE device are checked before the image is made, so a machine without
        // them gets a skipped test and no leftover image file.
        if (mkfs.isEmpty() || fusefat.isEmpty() || !QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_reason = QStringLiteral("needs mkfs.vfat, fusefat and /dev/fuse");
            return;
        }
        QFile file(image);
        // 16 << 20 is 16777216 bytes, or 16 MiB. The size has to be set before formatting, since
        // mkfs.vfat is given no size of its own and takes that of the file.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(16 << 20)) {
            m_reason = QStringLiteral("cannot make the image");
            return;
        }
        file.close();
        // The || stops at the first failure, so fusefat is started only on an image that mkfs.vfat
        // has formatted. QProcess::execute waits for the command and returns its exit code, or a
        // negative number when it could not start or crashed, so comparing with 0 covers these
        // cases too.
        if (QProcess::execute(mkfs, {image}) != 0
            || QProcess::execute(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint}) != 0) {
            m_reason = QStringLiteral("mkfs.vfat or fusefat failed");
            return;
        }
        // Set as the last step, once both commands have succeeded. ok() and the destructor go by
        // this flag alone.
        m_mounted = true;
    }
    ~FatMount()
    {
        // Unmounting is tried only for a mount that was made. A FatMount local to a test body goes
        // before the fixture does, so the image is unmounted while the fixture's members still
        // exist.
        if (m_mounted)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mountPoint});
    }
    // A copy would carry the same mount point and flag, and the first of the two to go would
    // unmount the file system under the other.
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool ok() const { return m_mounted; }
    QString reason() const { return m_reason; }

  private:
    QString m_mountPoint;
    // Set on each path that fails and left empty on success, so it is worth reading only when ok()
    // is false.
    QString m_reason;
    bool m_mounted = false;
};

/// An iPod folder with a library tree over real files, a browser over headless controls, and a
/// copy run into `dest`.
class CopyRunTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    // The texts of all runs in one test pile up here, as nothing clears the list between runs. A
    // test that compares the whole list must therefore do so after its first run.
    QStringList statusTexts;

    void SetUp() override
    {
        // The default for the tests here: artist and album folders, and the track number before
        // the title, so number 1 gives "Abba/Gold/01 One.mp3" and number 0 gives no prefix. A test
        // that wants other names assigns the whole NamingBoxes, which puts each box it does not
        // name back to its default.
        options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true, .chkTrackNum = true};
        // The label also shows texts such as "Selected: ...", so only the progress texts are kept.
        // A test that installs its own onText handler replaces this one.
        controls.lblMessage.onText = [this](const QString& text) {
            if (text.startsWith(QStringLiteral("Copying files")))
                statusTexts << text;
        };
    }

    /// Adds a track (and its artist and album when new), its file holding `content`.
    TrackRecord& add(const QString& artist, const QString& album, const QString& title, qint32 number,
                     const QByteArray& content, const QString& ext = QStringLiteral("mp3"))
    {
        return test::addTrackWithFile(library, root, artist, album, title, number, content, ext);
    }

    /// For one case of a table: a new, empty destination in `scratch`, nothing asked yet, and a
    /// library of two ticked tracks, Abba/Gold/One and Two, whose files hold `one` and `two`.
    void startOverWithTwoTracks(const QTemporaryDir& scratch, const QByteArray& one, const QByteArray& two)
    {
        dest = scratch.path() + QStringLiteral("/dest");
        QDir().mkpath(dest);
        // The tracks of the case before must go, or they would be copied again beside the two new
        // ones. Names in the new library are given from scratch, so both cases end up with "01
        // One.mp3" and "02 Two.mp3".
        library = Library{};
        prompter.shown.clear();
        asker.questions.clear();
        // The run takes its destination from this text box, not from the fixture's `dest`, so
        // changing `dest` alone would send the copy to the folder of the case before.
        controls.txtDestination.setText(dest);
        add("Abba", "Gold", "One", 1, one);
        add("Abba", "Gold", "Two", 2, two);
        // Comes last, since the library has to be complete before it is shown and ticked. The
        // scripted presses and options.onFileCopied are not reset here: a table case has to assign
        // the ones it depends on.
        showAndTickAll();
    }

    /// Shows the library with the ticks already in the tree.
    void showAsTicked()
    {
        // The locale is fixed to US English, so that texts with sizes do not depend on the machine
        // running the tests. The test must have set its Checked flags before this call.
        browser = std::make_unique<Browser>(library, controls.browserControls(),
                                            QLocale(QLocale::English, QLocale::UnitedStates));
        browser->showLoadedLibrary();
        browser->CalculateSize(false);
        // A CopyRun is built over one particular browser, so once the browser has been replaced
        // the run has to be made again, in this order.
        makeRun();
    }

    // Ticks the track alone. A run reaches it only when its album and its artist are ticked as
    // well, which is what tickAlbumPath is for.
    static void tick(TrackRecord& track) { track.Checked = true; }
    void tickAlbumPath(int artist, int album)
    {
        // Both numbers are positions in the library tree, in the order the artists and albums were
        // first added, not rows of the lists. The album's tracks keep the ticks they have.
        library.Artists[static_cast<size_t>(artist)].Checked = true;
        library.Artists[static_cast<size_t>(artist)].Albums[static_cast<size_t>(album)].Checked = true;
    }

    QStringList shownTexts() const { return prompter.texts(); }

    // Checks that a finished, cancelled or failed run left nothing behind that would affect the
    // next one: no running or stop flag, no "do the same for all" answer, and a window that can be
    // used again. A run ended by quitting is not held to this, as its end-of-run steps do not run.
    void expectIdleAgain()
    {
        EXPECT_FALSE(run->Copying);
        EXPECT_FALSE(run->CancelCopy);
        EXPECT_FALSE(run->CUnload);
        EXPECT_FALSE(run->overwriteState().OverwriteForAll);
        EXPECT_EQ(controls.window.copyButtonCaption(), kCopyCaption);
        EXPECT_EQ(controls.window.caption(), QStringLiteral("Quillet"));
        EXPECT_TRUE(controls.window.controlsEnabled());
        EXPECT_TRUE(controls.lstArtists.isEnabled());
        EXPECT_TRUE(controls.tbsFilter.isEnabled());
        // Only the start is compared, because after a stopped run the selection text is followed
        // by the number of tracks not copied.
        EXPECT_TRUE(controls.lblMessage.text().startsWith(QStringLiteral("Selected: ")));
    }
};

TEST_F(CopyRunTest, CopiesTickedTracksInLibraryOrderUnderTheirNames)
{
    add("Zed", "Last", "Song", 1, "z1");
    add("Abba", "Gold", "Intro", 7, "a1");
    // Track number 8 already gives this file a name of its own, "08 Intro.m4a", so it needs no
    // "(2)". The two tracks after it have number 0 and so no prefix: both want "Intro.mp3", and
    // the later one, holding "a4", becomes "Intro (2).mp3".
    add("Abba", "Gold", "Intro", 8, "a2", "m4a");
    add("Abba", "Gold", "Intro", 0, "a3");
    add("Abba", "Gold", "Intro", 0, "a4");
    // Characters that cannot stand in a name are dropped rather than replaced: "AC/DC" becomes
    // "ACDC" and "Live?" becomes "Live". A slash that was kept would have made one more folder
    // level.
    add("AC/DC", "Live?", "Hells Bells", 2, "ac");
    showAndTickAll();

    std::vector<bool> disabledDuringRun;
    // The state is recorded at the event pump because that is when the run lets the window answer,
    // so it is what a user would meet during the copy. After the run the controls are enabled
    // again and there is nothing left to see.
    controls.eventPump.onProcessEvents = [&] {
        disabledDuringRun.push_back(!controls.lstArtists.isEnabled() && !controls.window.controlsEnabled()
                                    && run->Copying && controls.window.copyButtonCaption() == kCancelCaption);
    };
    run->cmdCopy_Click(options);

    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompter.shown[0].title, kTitleQuillet);
    QStringList expected{"Abba/Gold/07 Intro.mp3", "Abba/Gold/08 Intro.m4a",       "Abba/Gold/Intro (2).mp3",
                         "Abba/Gold/Intro.mp3",    "ACDC/Live/02 Hells Bells.mp3", "Zed/Last/01 Song.mp3"};
    expected.sort();
    EXPECT_EQ(filesUnder(dest), expected);
    EXPECT_EQ(readFile(dest + "/Abba/Gold/Intro (2).mp3"), "a4");
    EXPECT_EQ(readFile(dest + "/Zed/Last/01 Song.mp3"), "z1");
    // Library order: Zed first, although the lists show it last.
    EXPECT_EQ(statusTexts.first(), "Copying files... 1 of 6");
    EXPECT_EQ(statusTexts.last(), "Copying files... 6 of 6");
    // Compares the number of samples as well as their values: these small files give one pump for
    // each of the six tracks, and the controls were locked at each of them.
    EXPECT_EQ(disabledDuringRun, std::vector<bool>(6, true));
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Completed);
    EXPECT_EQ(run->lastRun().copiedFiles, 6);
    expectIdleAgain();
    EXPECT_FALSE(QFileInfo::exists(dest + "/tmp"));
}

TEST_F(CopyRunTest, GenreFoldersComeFirstWithEveryCombinationOfTheFolderBoxes)
{
    const struct {
        const char* artist;
        const char* album;
        const char* title;
        const char* genre;
    } tracks[] = {
        {"ABBA", "Arrival", "Dancing Queen", "Pop"},
        {"ABBA", "Arrival", "Tiger", "pop"},          // one folder whatever the letter case
        {"Björk", "Post", "Army of Me", "Rock/Alt"},  // cleaned like an artist folder
        {"Björk", "Post", "Hyper-Ballad", ""},        // no genre: UNKNOWN
    };
    for (const auto& t : tracks) {
        // The title doubles as the file's content, so that a copied file can later be traced back
        // to its track whatever folder it landed in.
        TrackRecord& track = add(t.artist, t.album, t.title, 0, t.title);
        TrackDetails details;
        details.Genre = QString::fromUtf8(t.genre);
        library.Details.push_back(details);
        // The index points at the details just pushed, so the two lines must stay together: after
        // the first push the size is 1 and the index 0.
        track.DetailIndex = static_cast<qint32>(library.Details.size() - 1);
    }
    // All eight combinations of the three folder boxes. The expected paths are written in library
    // order, not sorted, so the second entry of each case is Tiger's file.
    const struct {
        bool genre, artist, album;
        QStringList expected;
    } cases[] = {
        {true,
         true,
         true,
         {"Pop/ABBA/Arrival/Dancing Queen.mp3", "Pop/ABBA/Arrival/Tiger.mp3", "RockAlt/Björk/Post/Army of Me.mp3",
          "UNKNOWN/Björk/Post/Hyper-Ballad.mp3"}},
        {true,
         true,
         false,
         {"Pop/ABBA/Dancing Queen.mp3", "Pop/ABBA/Tiger.mp3", "RockAlt/Björk/Army of Me.mp3",
          "UNKNOWN/Björk/Hyper-Ballad.mp3"}},
        {true,
         false,
         true,
         {"Pop/Arrival/Dancing Queen.mp3", "Pop/Arrival/Tiger.mp3", "RockAlt/Post/Army of Me.mp3",
          "UNKNOWN/Post/Hyper-Ballad.mp3"}},
        {true,
         false,
         false,
         {"Pop/Dancing Queen.mp3", "Pop/Tiger.mp3", "RockAlt/Army of Me.mp3", "UNKNOWN/Hyper-Ballad.mp3"}},
        {false,
         true,
         true,
         {"ABBA/Arrival/Dancing Queen.mp3", "ABBA/Arrival/Tiger.mp3", "Björk/Post/Army of Me.mp3",
          "Björk/Post/Hyper-Ballad.mp3"}},
        {false,
         true,
         false,
         {"ABBA/Dancing Queen.mp3", "ABBA/Tiger.mp3", "Björk/Army of Me.mp3", "Björk/Hyper-Ballad.mp3"}},
        {false,
         false,
         true,
         {"Arrival/Dancing Queen.mp3", "Arrival/Tiger.mp3", "Post/Army of Me.mp3", "Post/Hyper-Ballad.mp3"}},
        {false, false, false, {"Dancing Queen.mp3", "Tiger.mp3", "Army of Me.mp3", "Hyper-Ballad.mp3"}},
    };
    showAndTickAll();
    for (const auto& c : cases) {
        // Emptied before each case, since files from the case before would appear in the listing
        // and, where the names match, lead to the overwrite question.
        ASSERT_TRUE(QDir(dest).removeRecursively() && QDir().mkpath(dest));
        options.boxes = NamingBoxes{.chkGenre = c.genre, .chkArtist = c.artist, .chkAlbum = c.album};
        run->cmdCopy_Click(options);
        // filesUnder is compared with a sorted copy, while c.expected keeps its library order for
        // the check by index that follows. Sorting c.expected itself would make entry 1 some other
        // song.
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(filesUnder(dest), expected) << c.genre << c.artist << c.album;
        EXPECT_EQ(readFile(dest + "/" + c.expected[1]), "Tiger") << c.genre << c.artist << c.album;
    }
}

TEST_F(CopyRunTest, SavedPlaylistsNameTheTracksThatAreNowInTheDestination)
{
    // Appends the details and points the track at them. The four calls below therefore give the
    // indices 0 to 3, and the duration ends up in the playlist in whole seconds: 230400 ms reads
    // 230.
    const auto withDetails = [this](TrackRecord& track, qint64 durationMs) {
        TrackDetails details;
        details.DurationMs = durationMs;
        library.Details.push_back(details);
        track.DetailIndex = static_cast<qint32>(library.Details.size() - 1);
    };
    withDetails(add("ABBA", "Arrival", "Dancing Queen", 2, "dq"), 230400);      // 0: copied
    withDetails(add("ABBA", "Arrival", "Tiger", 5, "ti"), 175000);              // 1: already there
    withDetails(add("Björk", "Post", "Army of Me", 1, "am", "m4a"), 234000);    // 2: its file is gone
    withDetails(add("Björk", "Post", "Hyper-Ballad", 3, "hb", "m4a"), 321000);  // 3: not ticked
    // The numbers in a playlist are positions of tracks in library order, as the comments above
    // give them: {1, 0, 2, 0} is Tiger, Dancing Queen, Army of Me, Dancing Queen.
    const auto playlist = [](const char* name, std::vector<qint32> tracks) {
        PlaylistRecord p;
        p.Name = QString::fromUtf8(name);
        p.Tracks = std::move(tracks);
        return p;
    };
    // The first two names are the same once the colon is dropped and letter case is ignored, so
    // the second list becomes "party mix (2).m3u8". The third names a track that is not copied,
    // and the fourth meets a file that is already there.
    library.Playlists = {playlist("Party: Mix", {1, 0, 2, 0}), playlist("party mix", {0}),
                         playlist("Only unticked", {3}), playlist("Old", {1})};
    writeFile(dest + "/ABBA/Arrival/05 Tiger.mp3", "someone's own tiger");
    writeFile(dest + "/Playlists/Old.m3u8", "an old list");
    // The file is removed after it has entered the library, so the track is ticked and has its
    // turn but cannot be copied.
    ASSERT_TRUE(QFile::remove(library.Artists[1].Albums[0].Tracks[0].Path.toString()));
    for (int t : {0, 1})
        tick(library.Artists[0].Albums[0].Tracks[static_cast<size_t>(t)]);
    tick(library.Artists[1].Albums[0].Tracks[0]);  // Army of Me; Hyper-Ballad stays unticked
    tickAlbumPath(0, 0);
    tickAlbumPath(1, 0);
    showAsTicked();
    options.savePlaylists = true;
    asker.presses = {ScriptedOverwriteAsker::Press{1, false},   // Tiger: skip, it stays in the lists
                     ScriptedOverwriteAsker::Press{1, false}};  // Old.m3u8: skip as well
    prompter.answers = {MessageResult::Ignore};                 // Army of Me: not found

    run->cmdCopy_Click(options);

    // One question for the Tiger file and one for Old.m3u8. The playlist's comes last, as the
    // lists can be written only when it is known which tracks have reached the destination.
    EXPECT_EQ(asker.questions.size(), 2);
    EXPECT_TRUE(asker.questions.last().contains("Playlists/Old.m3u8")) << asker.questions.last().toStdString();
    // Four playlists are in the library, but "Only unticked" has no track in the destination and
    // "Old" was skipped, which leaves two.
    EXPECT_EQ(run->lastRun().playlistsWritten, 2);
    // Traces {1, 0, 2, 0}: Tiger is listed though its copy was skipped, because a file stands
    // under that name. Army of Me is dropped because it was ignored, and Dancing Queen appears
    // twice, as it does in the playlist. The paths start from the Playlists folder, hence "../".
    EXPECT_EQ(readFile(dest + "/Playlists/Party Mix.m3u8"),
              "#EXTM3U\n"
              "#EXTINF:175,ABBA - Tiger\n../ABBA/Arrival/05 Tiger.mp3\n"
              "#EXTINF:230,ABBA - Dancing Queen\n../ABBA/Arrival/02 Dancing Queen.mp3\n"
              "#EXTINF:230,ABBA - Dancing Queen\n../ABBA/Arrival/02 Dancing Queen.mp3\n");
    EXPECT_EQ(readFile(dest + "/Playlists/party mix (2).m3u8"),
              "#EXTM3U\n#EXTINF:230,ABBA - Dancing Queen\n../ABBA/Arrival/02 Dancing Queen.mp3\n");
    EXPECT_EQ(readFile(dest + "/Playlists/Old.m3u8"), "an old list");
    EXPECT_FALSE(QFileInfo::exists(dest + "/Playlists/Only unticked.m3u8"));
    EXPECT_EQ(readFile(dest + "/ABBA/Arrival/05 Tiger.mp3"), "someone's own tiger");

    // Without the box nothing is written, even with playlists in the library.
    ASSERT_TRUE(QDir(dest + "/Playlists").removeRecursively());
    options.savePlaylists = false;
    // The songs of the first run are still there, so the question comes up again; one "skip" for
    // all of them answers it for the rest of the run.
    asker.presses = {ScriptedOverwriteAsker::Press{1, true}};
    prompter.answers = {MessageResult::Ignore};
    run->cmdCopy_Click(options);
    EXPECT_FALSE(QFileInfo::exists(dest + "/Playlists"));
}

TEST_F(CopyRunTest, WalksOnlyTicksUnderTickedAlbumsAndArtists)
{
    tick(add("A", "X", "one", 1, "1"));
    tick(add("A", "Y", "two", 1, "2"));    // its album is not ticked
    tick(add("B", "Z", "three", 1, "3"));  // its artist is not ticked
    add("A", "X", "four", 2, "4");         // not ticked
    tickAlbumPath(0, 0);
    // The album is ticked but its artist is not, and the same goes for the track in it. If the
    // walk looked only at album and track, "three.mp3" would be copied as well.
    library.Artists[1].Albums[0].Checked = true;
    options.boxes = NamingBoxes{};
    showAsTicked();
    run->cmdCopy_Click(options);
    EXPECT_EQ(filesUnder(dest), QStringList{"one.mp3"});
}

TEST_F(CopyRunTest, NameListRestartsPerFolderAndIsSharedWithoutFolders)
{
    // The album is X for all three and does not appear in the path, so the names depend on the
    // artist folder only: A gets "Intro", and B and b together get "Intro" and "Intro (2)".
    add("A", "X", "Intro", 0, "1");
    add("B", "X", "Intro", 0, "2");
    add("b", "X", "Intro", 0, "3");
    options.boxes = NamingBoxes{.chkArtist = true};
    showAndTickAll();
    run->cmdCopy_Click(options);
    // b is the folder B (one folder whatever the disk), and shares its list.
    EXPECT_EQ(filesUnder(dest), (QStringList{"A/Intro.mp3", "B/Intro (2).mp3", "B/Intro.mp3"}));

    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    // Without folder boxes all three tracks go into the destination itself and share one list of
    // names, which gives "Intro", "Intro (2)" and "Intro (3)".
    options.boxes = NamingBoxes{};
    run->cmdCopy_Click(options);
    EXPECT_EQ(filesUnder(dest), (QStringList{"Intro (2).mp3", "Intro (3).mp3", "Intro.mp3"}));
}

TEST_F(CopyRunTest, OverlongNamesAreShortenedInsteadOfEndingTheRun)
{
    const QString longArtist = QString(300, u'A');
    // The title mixes one-byte and two-byte characters: 200 + 100 * 2 = 400 bytes in UTF-8 but
    // only 300 characters, so a limit counted in characters would let names through that are too
    // long.
    const QString longTitle = QString(200, u'T') + QString(100, QChar(u'é'));
    add(longArtist, "Album", longTitle, 1, "one");
    add(longArtist, "Album", longTitle, 2, "two");
    options.boxes = NamingBoxes{.chkArtist = true, .chkArtistName = true, .chkTrackNum = true};
    showAndTickAll();
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    const QStringList files = filesUnder(dest);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QStringList parts = file.split(u'/');
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0], QString(255, u'A'));
        // The limit of a file name is in bytes, so the UTF-8 form is measured. The ending has to
        // fit within it too, which is why the text before ".mp3" is what gets shortened.
        EXPECT_LE(parts[1].toUtf8().size(), 255);
        EXPECT_TRUE(parts[1].endsWith(".mp3"));
    }
    // The two track numbers differ, yet the names collide after shortening, so one of them gets
    // "(2)" and that suffix must also fit the limit. Either file may come first in the sorted
    // list, so both are checked.
    EXPECT_TRUE(files[0].endsWith(" (2).mp3") || files[1].endsWith(" (2).mp3"));
}

TEST_F(CopyRunTest, NamesShortenedToDotsStayInsideTheDestination)
{
    // A character far over the name limit: shortening used to drop it whole, leaving ".." (the
    // folder above the destination), "." (no folder level) and ".mp3" (a hidden file).
    const QString huge = heavyCharacter(300);
    // With the 601-byte character after the dots, nothing but the dots would be left if it were
    // dropped whole. It has to be cut inside, between its combining marks.
    add(QStringLiteral("..") + huge, "Album", "Song", 1, "one");
    add(QStringLiteral(".") + huge, "Album2", huge, 0, "two");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true, .chkTrackNum = true};
    showAndTickAll();
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    // The dots kept are not the first character either: "_" takes its place, never a hidden folder.
    const QString first = QStringLiteral("_.") + heavyCharacter(126) + QStringLiteral("/Album/01 Song.mp3");
    // Here "_" takes 1 byte and "e" with 126 marks 253, so the artist folder has 254 bytes; one
    // more mark would make 256. The file name has 251 bytes for 125 marks and 4 for ".mp3",
    // exactly 255. The first track's folder is "_." with 126 marks, 2 + 253 = 255 bytes.
    const QString second = QStringLiteral("_") + heavyCharacter(126) + QStringLiteral("/Album2/") + heavyCharacter(125)
                           + QStringLiteral(".mp3");
    EXPECT_EQ(filesUnder(dest), (QStringList{first, second}));
    EXPECT_EQ(readFile(dest + "/" + first), "one");
    EXPECT_EQ(readFile(dest + "/" + second), "two");
    // The parent folder is listed, hidden entries included, because a folder name of ".." would
    // have put the files there and not in the destination.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"dest", "ipod"}));  // nothing beside the destination
}

TEST_F(CopyRunTest, FoldersThatDifferOnlyInCaseAreOneFolder)
{
    add("ABBA", "Gold", "Intro", 0, "1");
    add("Abba", "gold", "Intro", 0, "2");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    struct Case {
        const char* name;
        const char* existing;  // a folder there before the run, or nothing
        // In sorted order: " (2)" comes before ".mp3" because a space sorts before a dot. So entry
        // 0 is the second track's file and entry 1 the first track's, as the checks by index below
        // expect.
        QStringList files;
    };
    const Case cases[] = {
        {"made by the run", nullptr, {"ABBA/Gold/Intro (2).mp3", "ABBA/Gold/Intro.mp3"}},
        {"found there", "abba/GOLD", {"abba/GOLD/Intro (2).mp3", "abba/GOLD/Intro.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a destination named after itself, so that nothing from the first case is
        // found by the second. Only the text box is pointed at it; `dest` stays unused here.
        const QString target = dir.path() + "/" + c.name;
        QDir().mkpath(target);
        // A folder that is already there keeps its own spelling, and both artists go into it: the
        // tracks of "ABBA/Gold" and "Abba/gold" end up in "abba/GOLD".
        if (c.existing)
            QDir().mkpath(target + "/" + c.existing);
        controls.txtDestination.setText(target);
        prompter.shown.clear();
        run->cmdCopy_Click(options);
        EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
        EXPECT_EQ(filesUnder(target), c.files);
        EXPECT_EQ(readFile(target + "/" + c.files[1]), "1");
        EXPECT_EQ(readFile(target + "/" + c.files[0]), "2");
        EXPECT_TRUE(asker.questions.isEmpty());
    }
}

TEST_F(CopyRunTest, NamesStayUniquePerFolderWhateverLiesBetween)
{
    // "AC/DC" and "ACDC", "Who?" and "Who" clean to one folder; other artists come between them.
    add("AC/DC", "Live", "Intro", 0, "acdc 1");
    add("Other", "Live", "Intro", 0, "other");
    add("ACDC", "Live", "Intro", 0, "acdc 2");
    add("Who?", "Live", "Intro", 0, "who 1");
    add("Band", "Live", "Intro", 0, "band");
    add("Who", "Live", "Intro", 0, "who 2");
    options.boxes = NamingBoxes{.chkArtist = true};
    showAndTickAll();

    // An empty destination: every track is copied under its own name, nothing is asked.
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, true}};
    run->cmdCopy_Click(options);
    // The scripted press would replace for all. Were a file of this same run taken for an existing
    // one, "acdc 2" would overwrite "acdc 1" and the "(2)" file would be missing from the listing.
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(filesUnder(dest), (QStringList{"ACDC/Intro (2).mp3", "ACDC/Intro.mp3", "Band/Intro.mp3",
                                             "Other/Intro.mp3", "Who/Intro (2).mp3", "Who/Intro.mp3"}));
    EXPECT_EQ(readFile(dest + "/ACDC/Intro.mp3"), "acdc 1");
    EXPECT_EQ(readFile(dest + "/ACDC/Intro (2).mp3"), "acdc 2");
    EXPECT_EQ(readFile(dest + "/Who/Intro (2).mp3"), "who 2");
    EXPECT_EQ(run->lastRun().copiedFiles, 6);
    EXPECT_EQ(run->lastRun().skippedExisting, 0);

    // Only a file that was there before the run meets the question; the run's own are never it.
    QDir(dest).removeRecursively();
    writeFile(dest + "/ACDC/Intro.mp3", "mine");
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip, false}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(asker.questions, QStringList{"File already exists: \"" + dest + "/ACDC/Intro.mp3\". Replace it?"});
    EXPECT_EQ(readFile(dest + "/ACDC/Intro.mp3"), "mine");
    // A skipped name still counts as taken: the second ACDC track is "Intro (2)" although the run
    // did not write "Intro.mp3" itself. Five copied and one skipped add up to the six ticked
    // tracks.
    EXPECT_EQ(readFile(dest + "/ACDC/Intro (2).mp3"), "acdc 2");
    EXPECT_EQ(run->lastRun().copiedFiles, 5);
    EXPECT_EQ(run->lastRun().skippedExisting, 1);
}

TEST_F(CopyRunTest, FatAndACaseSensitiveDiskGetTheSameFolders)
{
    add("ABBA", "Gold", "Intro", 0, "abba 1");
    add("AC/DC", "Live", "Intro", 0, "acdc 1");
    add("Other", "Live", "Intro", 0, "other");
    add("Abba", "Gold", "Intro", 0, "abba 2");
    add("ACDC", "live", "Intro", 0, "acdc 2");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    const QString fat = dir.path() + "/fat";
    QDir().mkpath(fat);
    FatMount mount(dir.path() + "/fat.img", fat);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();

    QStringList results[2];
    int i = 0;
    // The same library is copied twice with the same browser and run, first onto the ordinary disk
    // and then onto FAT, so that the disk is the only difference between the two results.
    for (const QString& target : {dest, fat}) {
        SCOPED_TRACE(target.toStdString());
        QDir().mkpath(target + "/abba");  // found there, in other letter case
        controls.txtDestination.setText(target);
        prompter.shown.clear();
        run->cmdCopy_Click(options);
        EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
        EXPECT_TRUE(asker.questions.isEmpty());
        EXPECT_EQ(readFile(target + "/abba/Gold/Intro (2).mp3"), "abba 2");
        EXPECT_EQ(readFile(target + "/ACDC/Live/Intro (2).mp3"), "acdc 2");
        results[i++] = filesUnder(target);
    }
    EXPECT_EQ(results[0], (QStringList{"ACDC/Live/Intro (2).mp3", "ACDC/Live/Intro.mp3", "Other/Live/Intro.mp3",
                                       "abba/Gold/Intro (2).mp3", "abba/Gold/Intro.mp3"}));
    // Compares the paths letter by letter. On FAT a wrong spelling would still open the right
    // file, so the readFile checks above could not notice it, but the listing does.
    EXPECT_EQ(results[1], results[0]);
}

TEST_F(CopyRunTest, EmptyFoldersTheRunMadeAreRemoved)
{
    const QString gone = add("Gone", "X", "missing", 0, "g").Path.toString();
    const QString kept = add("Kept", "Y", "missing", 0, "k").Path.toString();
    add("Half", "Copied", "song", 0, "h");
    // This artist has one album that is copied and one whose file is gone: "Half/Missing" must go
    // while "Half" stays, because "Half/Copied" holds a song.
    const QString half = add("Half", "Missing", "missing", 0, "m").Path.toString();
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    for (const QString& path : {gone, kept, half})
        QFile::remove(path);
    // The track meant for this folder fails too, so it stays empty. It is the counterpart of
    // "Gone/X", which the run made itself and has to remove again.
    QDir().mkpath(dest + "/Kept/Y");  // there before the run: never the run's to remove

    prompter.fallback = MessageResult::Ignore;
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts().size(), 4);  // three files not found, then the summary
    EXPECT_EQ(filesUnder(dest), QStringList{"Half/Copied/song.mp3"});
    EXPECT_EQ(foldersUnder(dest), (QStringList{"Half", "Half/Copied", "Kept", "Kept/Y"}));

    // A run stopped before a track's turn leaves no folder for it either; an Abort ends it.
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    prompter.shown.clear();
    // The first track's file is already missing, so Abort ends the run at the very first question:
    // one box, no summary after it, and no folder left.
    prompter.fallback = MessageResult::Abort;
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Gone \u2013 missing\rFile not found: \"" + gone + "\" on the iPod"});
    EXPECT_TRUE(foldersUnder(dest).isEmpty());
}

TEST_F(CopyRunTest, FoldersThatLeadOutOfTheDestinationAreBadNames)
{
    add("Abba", "Gold", "Song", 0, "a");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    QDir().mkpath(dir.path() + "/outside");
    // QFile::link takes the target first and the link's name second. The artist folder now leads
    // to `outside`, so making "Gold" below it would write outside the destination.
    ASSERT_TRUE(QFile::link(dir.path() + "/outside", dest + "/Abba"));
    run->cmdCopy_Click(options);
    // The only box shown: this error ends the run without a summary, and the box names the folder
    // as the run would have reached it through the destination, not where the link leads.
    EXPECT_EQ(shownTexts(), QStringList{"Abba \u2013 Song\rUnable to create folder: \"" + dest
                                        + "/Abba/Gold\" at the destination\rError 52: Bad file name or number"});
    EXPECT_EQ(prompter.shown[0].title, kTitleError);
    EXPECT_TRUE(foldersUnder(dir.path() + "/outside").isEmpty());
    EXPECT_EQ(run->lastRun().copiedFiles, 0);
    expectIdleAgain();
}

TEST_F(CopyRunTest, AnAlbumFolderSwappedForALinkDuringTheRunIsCheckedAgain)
{
    // The run takes an album's folder as checked for its next track only while every name on the
    // way still holds the very folder it held: a link put in the place of the album or artist
    // folder after the first song, whether to another folder or to the checked folder itself
    // moved out of the destination, stops the second.
    enum class Swap { LinkElsewhere, AlbumMovedOut, ArtistMovedOut };
    struct Case {
        const char* what;
        Swap swap;
    };
    for (const Case& c : {Case{"a link to another folder", Swap::LinkElsewhere},
                          Case{"the album folder moved out, a link to it", Swap::AlbumMovedOut},
                          Case{"the artist folder moved out, a link to it", Swap::ArtistMovedOut}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString outside = scratch.path() + QStringLiteral("/outside");
        QDir().mkpath(outside);
        startOverWithTwoTracks(scratch, "1", "2");
        const QString album = dest + QStringLiteral("/Abba/Gold");
        bool swapped = false;
        options.onFileCopied = [&](const QString&) {
            // The callback comes after a file has been copied, and the swap must happen once,
            // between the first song and the second. `swapped` is set before the ASSERTs, which on
            // failure leave only this callback and not the test.
            if (swapped)
                return;
            swapped = true;
            switch (c.swap) {
            case Swap::LinkElsewhere:
                ASSERT_TRUE(QDir().rename(album, dest + QStringLiteral("/Abba/Gold before")));
                ASSERT_TRUE(QFile::link(outside, album));
                break;
            case Swap::AlbumMovedOut:
                // The link leads to the very folder the run had checked, so comparing the folder
                // at the end of the path would find it unchanged. Only looking at each name on the
                // way shows that it is a link now. The artist case is the same one level higher.
                ASSERT_TRUE(QDir().rename(album, outside + QStringLiteral("/Gold")));
                ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Gold"), album));
                break;
            case Swap::ArtistMovedOut:
                ASSERT_TRUE(QDir().rename(dest + QStringLiteral("/Abba"), outside + QStringLiteral("/Abba")));
                ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Abba"), dest + QStringLiteral("/Abba")));
                break;
            }
        };
        run->cmdCopy_Click(options);
        ASSERT_TRUE(swapped);
        EXPECT_EQ(shownTexts(), QStringList{"Abba \u2013 Two\rUnable to create folder: \"" + album
                                            + "\" at the destination\rError 52: Bad file name or number"});
        EXPECT_EQ(run->lastRun().copiedFiles, 1);
        // Only what the run wrote while the folder was still inside.
        const QStringList before[] = {{}, {"Gold/01 One.mp3"}, {"Abba/Gold/01 One.mp3"}};
        // Indexed by the value of Swap, so the entries have to keep the order of the enum. The
        // first song moved out together with its folder in the last two cases; the second must be
        // in none of them.
        EXPECT_EQ(filesUnder(outside), before[static_cast<int>(c.swap)]);
    }
}

TEST_F(CopyRunTest, SourcesInOtherLetterCaseOnTheDiskAreFoundBesideExactOnes)
{
    // The library's path is tried as it stands first; a tree copied onto a case-sensitive disk in
    // other letter case is still searched, down to the file's own name.
    add("Abba", "Gold", "Exact", 1, "exact");                            // F00/T0.mp3
    TrackRecord& other = add("Abba", "Gold", "Other case", 2, "other");  // F01/T1.mp3
    const QString music = root + QStringLiteral("/iPod_Control/Music");
    // The folder and the file are both renamed, so neither part of the library's path matches the
    // disk any more. The ASSERT that follows makes sure of it, since on a disk that ignores case
    // the exact path would still open.
    ASSERT_TRUE(QDir(music).rename(QStringLiteral("F01"), QStringLiteral("f01")));
    ASSERT_TRUE(QDir(music + QStringLiteral("/f01")).rename(QStringLiteral("T1.mp3"), QStringLiteral("t1.MP3")));
    ASSERT_FALSE(QFileInfo::exists(other.Path.toString()));
    showAndTickAll();
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    EXPECT_EQ(readFile(dest + QStringLiteral("/Abba/Gold/01 Exact.mp3")), QByteArray("exact"));
    // The copy ends in ".mp3" although the file on the disk is now "t1.MP3": the new name is built
    // from the library's record, not from the spelling found on the disk.
    EXPECT_EQ(readFile(dest + QStringLiteral("/Abba/Gold/02 Other case.mp3")), QByteArray("other"));
}

TEST_F(CopyRunTest, SourceFoldersInOtherLetterCaseOrRenamedDuringTheRunServeEveryTrack)
{
    // A folder's spelling on the disk is looked up once for all of its files: a folder in other
    // letter case serves every one of them, and one renamed after its first file was copied is
    // looked up again for the rest.
    for (int i = 0; i < 6; ++i)  // F00, F01, F02, F00, F01, F02
        add("Abba", "Gold", QStringLiteral("Song %1").arg(i), i + 1, QByteArray::number(i));
    const QString music = root + QStringLiteral("/iPod_Control/Music");
    ASSERT_TRUE(QDir(music).rename(QStringLiteral("F01"), QStringLiteral("f01")));
    showAndTickAll();
    options.onFileCopied = [&](const QString& path) {
        // "Song 2" is the third track and the first from F02; "Song 5" is the other one. Renaming
        // the folder between the two makes the spelling that worked for the first useless for the
        // second.
        if (path.endsWith(QStringLiteral("03 Song 2.mp3"))) {
            ASSERT_TRUE(QDir(music).rename(QStringLiteral("F02"), QStringLiteral("f02")));
        }
    };
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    // The number is padded to two digits and is one more than the index, so i = 0 checks "01 Song
    // 0.mp3" for the content "0".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(
            readFile(dest + QStringLiteral("/Abba/Gold/%1 Song %2.mp3").arg(i + 1, 2, 10, QLatin1Char('0')).arg(i)),
            QByteArray::number(i));
}

TEST_F(CopyRunTest, AFileThatAppearsInAFolderTheRunMadeIsStillAskedAbout)
{
    // In a folder it made the run does not look for the file before copying, as only its own
    // names are there; its copy never replaces one there, so a file that another program put
    // there meanwhile is found then and asked about as anywhere else.
    struct Case {
        const char* what;
        int answer;
        QByteArray left;
    };
    for (const Case& c :
         {Case{"skip", OverwriteAnswer::Skip, "theirs"}, Case{"replace", OverwriteAnswer::Replace, "two"}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        startOverWithTwoTracks(scratch, "one", "two");
        const QString second = dest + QStringLiteral("/Abba/Gold/02 Two.mp3");
        options.onFileCopied = [&](const QString& path) {
            // The file is put there after the first song's copy and before the second song's turn,
            // in a folder that did not exist when the run began.
            if (path.endsWith(QStringLiteral("01 One.mp3")))
                writeFile(second, "theirs");
        };
        asker.presses = {ScriptedOverwriteAsker::Press{c.answer, false}};
        run->cmdCopy_Click(options);
        EXPECT_EQ(asker.questions, QStringList{"File already exists: \"" + second + "\". Replace it?"});
        EXPECT_EQ(readFile(second), c.left);
        EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
        EXPECT_EQ(run->lastRun().skippedExisting, c.answer == OverwriteAnswer::Skip ? 1 : 0);
        EXPECT_EQ(run->lastRun().copiedFiles, c.answer == OverwriteAnswer::Skip ? 1 : 2);
    }
}

TEST_F(CopyRunTest, AFolderOnTheIPodIsABadNameEvenWhenTheDestinationHoldsIt)
{
    // The destination is the folder above the iPod; an artist named like the iPod's folder (in
    // other letter case, which the run would otherwise take for the same folder) must not lead in.
    add("IPOD", "iPod_Control", "Song", 0, "a");
    // Both boxes are needed: the artist "IPOD" would match the folder "ipod", and the album is
    // named like the folder inside it, so the path would lead right to the iPod's own files.
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    controls.txtDestination.setText(dir.path());
    const QStringList before = filesUnder(root);
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"IPOD \u2013 Song\rUnable to create folder: \"" + root
                                        + "/iPod_Control\" at the destination\rError 52: Bad file name or number"});
    EXPECT_EQ(filesUnder(root), before);
    // Shows that the run did not avoid the clash by making a second folder "IPOD" beside "ipod"
    // either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"dest", "ipod"}));
}

TEST_F(CopyRunTest, ADestinationInsideTheIPodIsRefused)
{
    add("A", "X", "one", 0, "1");
    showAndTickAll();
    const QStringList before = filesUnder(root);
    controls.txtDestination.setText(root + "/iPod_Control/Copies");
    run->cmdCopy_Click(options);
    // The single box also shows the order of the checks: the folder does not exist, yet nobody is
    // asked whether to create it, because its place inside the iPod is refused first.
    EXPECT_EQ(shownTexts(), QStringList{"Please choose a destination outside the iPod."});
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::NotStarted);
    EXPECT_EQ(filesUnder(root), before);
    EXPECT_FALSE(QFileInfo::exists(root + "/iPod_Control/Copies"));
}

TEST_F(CopyRunTest, OverwriteAnswers)
{
    add("A", "X", "one", 0, "new1");
    add("A", "X", "two", 0, "new2");
    add("A", "X", "three", 0, "new3");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    for (const char* name : {"one", "two", "three"})
        writeFile(dest + "/" + name + ".mp3", "old");

    // Skip for all: asked once, all three kept, the bar still moves past them.
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip, true}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(asker.questions, QStringList{"File already exists: \"" + dest + "/one.mp3\". Replace it?"});
    EXPECT_EQ(readFile(dest + "/three.mp3"), "old");
    // Three skipped files of 4 bytes each, from "new1" to "new3": a skipped file counts towards
    // the progress as if it had been copied, or the bar would not reach its end.
    EXPECT_EQ(run->BytesCopied, 12.0);
    EXPECT_EQ(run->lastRun().skippedExisting, 3);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    expectIdleAgain();

    // The next run asks again. Replace this one, skip the next, then Cancel with "do the same":
    // the run stops silently and the answer does not hold for the next run.
    asker.questions.clear();
    prompter.shown.clear();
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, false},
                     ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip, false},
                     ScriptedOverwriteAsker::Press{OverwriteAnswer::Cancel, true}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(asker.questions.size(), 3);
    EXPECT_EQ(readFile(dest + "/one.mp3"), "new1");
    // The three answers, traced: "one" is replaced, "two" is kept by Skip, and "three" is kept
    // because Cancel stops the run before its copy. The first file stays replaced, as a cancelled
    // run does not undo what it has finished.
    EXPECT_EQ(readFile(dest + "/two.mp3"), "old");
    EXPECT_EQ(readFile(dest + "/three.mp3"), "old");
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
    expectIdleAgain();

    // Closing the question without a button is Cancel.
    asker.questions.clear();
    // An empty press stands for the question being closed without a button. Nothing else is
    // scripted, so a run that went on to the second file would have asked again.
    asker.presses = {std::nullopt};
    run->cmdCopy_Click(options);
    EXPECT_EQ(asker.questions.size(), 1);
    EXPECT_EQ(readFile(dest + "/one.mp3"), "new1");
    EXPECT_TRUE(shownTexts().isEmpty());

    // Replace for all.
    asker.questions.clear();
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, true}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(asker.questions.size(), 1);
    EXPECT_EQ(readFile(dest + "/two.mp3"), "new2");
    EXPECT_EQ(readFile(dest + "/three.mp3"), "new3");
}

TEST_F(CopyRunTest, VanishedSourcesAskAbortRetryIgnore)
{
    const QString gone = add("A", "X", "gone", 0, "g").Path.toString();
    add("A", "X", "kept", 0, "k");
    const QString goneFolder = add("A", "X", "folder", 0, "f").Path.toString();
    TrackRecord& outside = add("A", "X", "outside", 0, "o");
    // The path starts with the iPod's folder but climbs out of it through "..", and a file really
    // exists there. It is reported as not found, so a library entry cannot name a file outside the
    // iPod.
    outside.Path = TrackPath(root + "/../secret.mp3");
    writeFile(dir.path() + "/secret.mp3", "secret");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    QFile::remove(gone);
    // Here the whole music folder goes, not just the file in it, which is why this message says
    // "Path not found" and names the folder.
    QDir(QFileInfo(goneFolder).absolutePath()).removeRecursively();

    prompter.answers = {MessageResult::Ignore, MessageResult::Ignore, MessageResult::Ignore};
    run->cmdCopy_Click(options);
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[0].text, "A \u2013 gone\rFile not found: \"" + gone + "\" on the iPod");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(prompter.shown[0].title, kTitleError);
    EXPECT_EQ(prompter.shown[1].text,
              "A \u2013 folder\rPath not found: \"" + QFileInfo(goneFolder).absolutePath() + "\" on the iPod");
    EXPECT_EQ(prompter.shown[2].text, "A \u2013 outside\rFile not found: \"" + root + "/../secret.mp3\" on the iPod");
    // A track that failed and was ignored counts in both numbers: as failed, and as not copied.
    EXPECT_EQ(prompter.shown[3].text, "Copied 1 files (0 KB), skipped 0 existing, 3 failed, 3 not copied.");
    EXPECT_EQ(filesUnder(dest), QStringList{"kept.mp3"});
    EXPECT_EQ(run->lastRun().failed, 3);

    // Retry once the file is back; Abort ends the run silently.
    prompter.shown.clear();
    prompter.answers.clear();
    // Matches on the text, so it does not depend on how many boxes come before. An empty result
    // means that it has no answer for this box.
    prompter.responder = [&](const RecordingPrompter::Shown& s) -> std::optional<MessageResult> {
        if (s.text.startsWith("A \u2013 gone\rFile not found: \"" + gone)) {
            writeFile(gone, "back");
            return MessageResult::Retry;
        }
        if (s.text.startsWith("A \u2013 folder\rPath not found"))
            return MessageResult::Abort;
        return std::nullopt;
    };
    // "kept.mp3" from the first run is still in the destination, so the second run asks about it.
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, true}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(readFile(dest + "/gone.mp3"), "back");
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
    // Abort came at the "folder" track, so the track after it never had its turn.
    EXPECT_FALSE(QFileInfo::exists(dest + "/outside.mp3"));
    expectIdleAgain();
}

TEST_F(CopyRunTest, FullDriveOffersRetryAndCancelAndLeavesNoPartialFile)
{
    QDir().mkpath(dir.path() + "/small");
    auto mount = test::ScopedMount::tmpfs(dir.path() + "/small", 300 * 1024);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const QString small = dir.path() + "/small";
    controls.txtDestination.setText(small);
    StorageInfoVolumeSpace realVolumes;
    add("A", "X", "first", 0, QByteArray(100 * 1024, 'a'));
    add("A", "X", "second", 0, QByteArray(250 * 1024, 'b'));
    options.boxes = NamingBoxes{};
    showAndTickAll();
    // The run is made again so that it measures the small volume itself instead of the space the
    // fixture supplies.
    run = std::make_unique<CopyRun>(library, *browser, controls.copyControls(prompter, asker, &realVolumes));

    // More is ticked than fits: the question names the volume's root; OK copies what fits.
    prompter.answers = {MessageResult::Ok, MessageResult::Cancel};
    run->cmdCopy_Click(options);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "There is not enough space on drive " + small
                                          + " to copy all\rof the selected files. Copy as much as possible?");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(prompter.shown[1].text, "This drive is full.");
    EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown[1].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(prompter.shown[1].title, kTitleError);
    // The volume has 300 KiB and the songs 100 and 250: together they do not fit, but the first
    // does. The second then fails with about 200 KiB left, and what had been written of it is gone
    // from the listing.
    EXPECT_EQ(filesUnder(small), QStringList{"first.mp3"});
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::StoppedByError);
    expectIdleAgain();

    // Retry after room is made succeeds.
    prompter.shown.clear();
    prompter.answers.clear();
    prompter.responder = [&](const RecordingPrompter::Shown& s) -> std::optional<MessageResult> {
        if (s.text == "This drive is full.") {
            // Removing the first song makes room for the 250 KiB of the second, so the same copy
            // succeeds when tried again. The first song had its turn before this and was skipped,
            // so it is not written a second time.
            QFile::remove(small + "/first.mp3");
            return MessageResult::Retry;
        }
        return std::nullopt;  // OK to the free-space question and the completion
    };
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Skip, false}};
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts().last(), "Copy completed!");
    EXPECT_EQ(readFile(small + "/second.mp3"), QByteArray(250 * 1024, 'b'));
}

TEST_F(CopyRunTest, ADestinationThatTurnsReadOnlyDuringTheRunIsUnableToCreateFileAndSaysWhy)
{
    // Read-only from the start, the check before the run refuses it; this one becomes read-only
    // after the check, before the track's turn. The song is too large to be copied ahead: a
    // file open for writing there would keep the volume from being made read-only.
    auto mount = test::ScopedMount::tmpfs(dest, 8 << 20);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    const QByteArray target = QFile::encodeName(dest);
    const auto remount = [&](unsigned long readOnly) {
        // With MS_REMOUNT the kernel changes the flags of the existing mount, so no source and no
        // type are given. Passing 0 leaves out the read-only flag and makes the volume writable
        // again.
        return ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | readOnly, nullptr) == 0;
    };
    add("A", "X", "one", 0, QByteArray(CopyAhead::kMaxBytes + 1, '1'));
    options.boxes = NamingBoxes{};
    showAndTickAll();
    bool madeReadOnly = false;
    controls.eventPump.onProcessEvents = [&] {
        // Done once only: the pump also runs between the chunks of a large file, and without the
        // flag it would make the volume read-only again after the responder had cleared the fault.
        // A remount that fails leaves the flag false, which the ASSERT after the run reports.
        if (!madeReadOnly)
            madeReadOnly = remount(MS_RDONLY);
    };
    prompter.responder = [&](const RecordingPrompter::Shown& s) -> std::optional<MessageResult> {
        if (s.text.contains("Unable to create file")) {
            EXPECT_TRUE(remount(0));  // the fault is cleared
            return MessageResult::Retry;
        }
        return std::nullopt;
    };
    run->cmdCopy_Click(options);
    ASSERT_TRUE(madeReadOnly);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "A \u2013 one\rUnable to create file: \"" + dest
                                          + "/one.mp3\" at the destination\rRead-only file system");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(prompter.shown[1].text, "Copy completed!");
    EXPECT_EQ(filesUnder(dest), QStringList{"one.mp3"});
}

TEST_F(CopyRunTest, CancelAndCloseDuringARun)
{
    for (int i = 0; i < 4; ++i)
        add("A", "X", QStringLiteral("t%1").arg(i), 0, "x");
    options.boxes = NamingBoxes{};
    showAndTickAll();

    // The Cancel button during the second track's turn: the run stops before it.
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        // The first pump comes before the first track and the second before the second. Calling
        // cmdCopy_Click while a run is going does not start another one, so "t0.mp3" is all that
        // gets copied.
        if (++pumps == 2)
            run->cmdCopy_Click(options);  // the button reads "&Cancel": only a stop request
    };
    run->cmdCopy_Click(options);
    EXPECT_EQ(filesUnder(dest), QStringList{"t0.mp3"});
    EXPECT_TRUE(prompter.shown.empty());
    expectIdleAgain();

    // The close box: "Are you sure you want to quit?" No goes on; a later Cancel stops without it.
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        ++pumps;
        if (pumps == 2)
            run->requestStopFromClose();
        if (pumps == 3)
            run->cmdCopy_Click(options);
    };
    prompter.answers = {MessageResult::No};
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Are you sure you want to quit?"});
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Question);
    // At the second pump the answer is No, so "t1" is still copied; at the third the Cancel button
    // stops the run before "t2". The one box shown is the close box's question, as the button asks
    // nothing.
    EXPECT_EQ(filesUnder(dest), (QStringList{"t0.mp3", "t1.mp3"}));
    expectIdleAgain();

    // Yes quits at once: the window is unloaded, the end-of-run steps do not run.
    prompter.shown.clear();
    pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 1)
            run->requestStopFromClose();
    };
    prompter.answers = {MessageResult::Yes};
    run->cmdCopy_Click(options);
    EXPECT_TRUE(controls.window.unloaded);
    EXPECT_FALSE(run->Copying);
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Quit);
}

TEST_F(CopyRunTest, MinimizedWindowShowsProgressInItsCaptionAndFlashes)
{
    add("A", "X", "one", 0, "1");
    add("A", "X", "two", 0, "2");
    options.boxes = NamingBoxes{};
    controls.window.minimized = true;
    controls.window.active = false;
    showAndTickAll();
    QStringList captions;  // at the pump before each track, the caption the previous one left
    controls.eventPump.onProcessEvents = [&] { captions << controls.window.caption(); };
    run->cmdCopy_Click(options);
    // Two pumps, one before each track: at the first the caption is still the plain one, at the
    // second it shows what the first track set. Without a minimized window the caption would tell
    // the user nothing of this.
    EXPECT_EQ(captions, (QStringList{"Quillet", "Copying files... 1 of 2"}));
    EXPECT_EQ(controls.window.caption(), "Quillet");
    EXPECT_EQ(controls.window.flashes, 1);  // before "Copy completed!"
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    EXPECT_EQ(statusTexts, (QStringList{"Copying files... 1 of 2", "Copying files... 2 of 2"}));
}

TEST_F(CopyRunTest, StoppedChecksChangeNothing)
{
    add("A", "X", "one", 0, "1");
    showAndTickAll();
    controls.txtDestination.setText(QString());
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Please specify a destination path."});
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::NotStarted);

    prompter.shown.clear();
    controls.txtDestination.setText(dest + "/new/level");
    prompter.answers = {MessageResult::Cancel};
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Destination folder does not exist. Create?"});
    EXPECT_FALSE(QFileInfo::exists(dest + "/new"));

    prompter.shown.clear();
    // A volume with no free space, so one byte is already too much. The folder "new/level" still
    // does not exist, which is why the first answer accepts its creation and the second refuses
    // the question about space.
    volume.space = VolumeSpace{QStringLiteral("/media/x"), 0};
    prompter.answers = {MessageResult::Ok, MessageResult::Cancel};
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts().size(), 2);
    EXPECT_TRUE(shownTexts()[1].startsWith("There is not enough space on drive /media/x to copy all\r"));
    EXPECT_TRUE(filesUnder(dest).isEmpty());
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::NotStarted);
    EXPECT_EQ(controls.window.copyButtonCaption(), kCopyCaption);
    EXPECT_TRUE(controls.window.controlsEnabled());
}

TEST_F(CopyRunTest, FilteredViewCopiesTheWholeSelectionAndComesBack)
{
    add("A", "X", "alpha", 0, "1");
    add("B", "Y", "beta", 0, "2");
    add("C", "Z", "gamma", 0, "3");
    options.boxes = NamingBoxes{};
    // Nothing is ticked in the tree yet: the ticks are made through the lists below, as a user
    // would make them.
    showAsTicked();
    // Tick C's song in the full view, then search "beta" and tick what it shows.
    controls.lstArtists.setCurrentRow(0);
    for (int row = 1; row < controls.lstArtists.count(); ++row)
        if (controls.lstArtists.text(row) == "C") {
            controls.lstArtists.setCurrentRow(row);  // a click on a box makes its row current first
            controls.lstArtists.setChecked(row, true);
        }
    controls.txtSearch.setText(QStringLiteral("beta"));
    ASSERT_TRUE(browser->state().Search);
    ASSERT_EQ(browser->view().Artists().size(), 1u);
    controls.lstArtists.setChecked(0, true);
    // The rows of the filtered song list before the run, to be compared afterwards: the run works
    // through the whole selection and has to bring this view back unchanged.
    const QStringList rowsBefore = [&] {
        QStringList rows;
        for (int r = 0; r < controls.lstSongs.count(); ++r)
            rows << controls.lstSongs.text(r);
        return rows;
    }();

    run->cmdCopy_Click(options);
    // "gamma" was ticked before the search and is hidden by it, yet it is copied; "alpha" was
    // never ticked. The selection decides, not what the lists show at the time.
    EXPECT_EQ(filesUnder(dest), (QStringList{"beta.mp3", "gamma.mp3"}));
    EXPECT_EQ(statusTexts.last(), "Copying files... 2 of 2");
    ASSERT_EQ(browser->view().Artists().size(), 1u);  // the filtered view is still shown
    EXPECT_EQ(browser->view().Artists()[0].Name, "B");
    QStringList rowsAfter;
    for (int r = 0; r < controls.lstSongs.count(); ++r)
        rowsAfter << controls.lstSongs.text(r);
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_TRUE(controls.cmdClear.isEnabled());  // a text search is in force
}

class ChunkedCopyRunTest : public CopyRunTest {
  protected:
    // One full chunk and 1000 bytes more, so copying it takes two chunks and the event pump runs
    // between them. When such a file is the first track, pump 1 comes before it and pump 2 after
    // its first chunk; the tests below count on this.
    QByteArray big = QByteArray(kChunkBytes + 1000, 'v');
};

TEST_F(ChunkedCopyRunTest, CancelInsideAChunkKeepsTheOldFileAndRemovesScratch)
{
    add("tmp", "X", "video", 0, big, "m4v");
    add("tmp", "X", "after", 0, "a");
    options.boxes = NamingBoxes{.chkArtist = true};  // an artist called tmp
    showAndTickAll();
    writeFile(dest + "/tmp/video.m4v", "old video");
    writeFile(dest + "/tmp/keep.txt", "mine");

    std::vector<float> values;
    controls.prgCopy.onValue = [&](float value, float) { values.push_back(value); };
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, false}};
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2)                 // the pump after the first chunk
            run->cmdCopy_Click(options);  // the button reads "&Cancel": a stop request
    };
    run->cmdCopy_Click(options);
    EXPECT_TRUE(prompter.shown.empty());
    // Replace had already been answered, but the old file is still whole: the new content is
    // written under a scratch name and takes the real one only when it is complete. Neither a
    // partial film nor a scratch file is in the listing.
    EXPECT_EQ(readFile(dest + "/tmp/video.m4v"), "old video");
    EXPECT_EQ(filesUnder(dest), (QStringList{"tmp/keep.txt", "tmp/video.m4v"}));
    // The bar has to stop at exactly one chunk, which shows that progress moves within a file and
    // not just from one file to the next.
    EXPECT_NE(std::find(values.begin(), values.end(), static_cast<float>(kChunkBytes)), values.end());
    expectIdleAgain();

    // A whole run replaces it, and the artist folder called tmp keeps what is in it.
    asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, false}};
    controls.eventPump.onProcessEvents = nullptr;
    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    EXPECT_EQ(readFile(dest + "/tmp/video.m4v"), big);
    EXPECT_EQ(filesUnder(dest), (QStringList{"tmp/after.mp3", "tmp/keep.txt", "tmp/video.m4v"}));
}

TEST_F(ChunkedCopyRunTest, CancelInsideAChunkRemovesTheFoldersItMade)
{
    add("New", "Film", "video", 0, big, "m4v");
    options.boxes = NamingBoxes{.chkArtist = true, .chkAlbum = true};
    showAndTickAll();
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2)  // the pump after the first chunk
            run->requestStop();
    };
    run->cmdCopy_Click(options);
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
    // The scratch file is gone as well, and it has to go first: the folders "New" and "New/Film"
    // can be removed only when they are empty.
    EXPECT_TRUE(filesUnder(dest).isEmpty());
    EXPECT_TRUE(foldersUnder(dest).isEmpty());
}

TEST_F(ChunkedCopyRunTest, ExistingScratchFolderIsKept)
{
    add("A", "X", "video", 0, big, "m4v");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    writeFile(dest + "/tmp/notes.txt", "mine");
    run->cmdCopy_Click(options);
    EXPECT_EQ(filesUnder(dest), (QStringList{"tmp/notes.txt", "video.m4v"}));
    EXPECT_EQ(readFile(dest + "/video.m4v"), big);
}

/// A process id that no process has any more: a child that has ended and been reaped.
qint64 deadProcessId()
{
    // The child leaves with _exit, so it runs no exit handlers and does not write out buffers it
    // shares with the test program. The waitpid is needed too: until it is reaped, an ended child
    // still holds its process id and would seem alive.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(CopyRunTest, SourcesThatAreNoRegularFileInsideTheIPodAreFileLevelErrors)
{
    // Each special source is one track; a plain track after them must still be copied.
    const QString outside = dir.path() + "/outside";
    writeFile(outside + "/hostname", "not the iPod's");
    struct Case {
        const char* title;
        std::function<void(const QString& path)> make;
        QString expectedStart;  // the message, up to the error's own text
    };
    const auto unableToRead = [](const QString& title, const QString& path) {
        return "A \u2013 " + title + "\rUnable to read file: \"" + path + "\" on the iPod\r";
    };
    // Each `make` puts something at the track's path that has the right name but is no plain file
    // inside the iPod. A named pipe is the awkward one: simply opening it to read would wait for a
    // writer that never comes, and the run would hang.
    std::vector<Case> cases = {
        {"fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); }, {}},
        {"device",
         [](const QString& p) {
             ASSERT_EQ(::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0644, makedev(1, 5)), 0);  // /dev/zero
         },
         {}},
        {"socket",
         [](const QString& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray native = QFile::encodeName(p);
             // sun_path is a short fixed array, so the path is measured before it is copied. "Less
             // than" leaves room for the closing zero byte.
             ASSERT_LT(static_cast<size_t>(native.size()), sizeof address.sun_path);
             std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
             // bind is what creates the socket's entry in the file system, and the entry stays
             // there after the descriptor has been closed.
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         {}},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + "/inside")); }, {}},
        {"loop", [](const QString& p) { ASSERT_TRUE(QFile::link(p, p)); }, {}},
        {"link out", [&](const QString& p) { ASSERT_TRUE(QFile::link(outside + "/hostname", p)); }, {}},
    };
    std::vector<QString> paths;
    for (const Case& c : cases)
        paths.push_back(add("A", "X", c.title, 0, "placeholder").Path.toString());
    // A music folder that is a link to a folder outside the iPod.
    TrackRecord& viaFolder = add("A", "X", "folder link", 0, "placeholder");
    add("A", "X", "plain", 0, "plain");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The tracks first got ordinary files, so that they could enter the library and be shown.
        // Only now are these files swapped for the special ones, as nothing can be created under a
        // name that is taken.
        ASSERT_TRUE(QFile::remove(paths[i]));
        cases[i].make(paths[i]);
    }
    const QString linkedFolder = QFileInfo(viaFolder.Path.toString()).absolutePath() + "/linked";
    // The file's own name is no link here, but a folder on the way to it is. Checking the last
    // part of the path alone would let this one through.
    ASSERT_TRUE(QFile::link(outside, linkedFolder));
    viaFolder.Path = TrackPath(linkedFolder + "/hostname");
    ASSERT_EQ(readFile(viaFolder.Path.toString()), "not the iPod's");  // it really is readable through the link

    prompter.fallback = MessageResult::Ignore;
    run->cmdCopy_Click(options);
    const QStringList expected = {
        unableToRead("fifo", paths[0]) + "Error 75: Not a regular file",
        unableToRead("device", paths[1]) + "Error 75: Not a regular file",
        unableToRead("socket", paths[2]) + "Error 75: Not a regular file",
        unableToRead("folder", paths[3]) + "Error 75: Not a regular file",
        unableToRead("loop", paths[4]) + "Error 40: Too many levels of symbolic links",
        "A \u2013 link out\rFile not found: \"" + paths[5] + "\" on the iPod",
        "A \u2013 folder link\rFile not found: \"" + viaFolder.Path.toString() + "\" on the iPod",
        "Ignore",  // placeholder, replaced below by the summary
    };
    QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), expected.size()) << shown.join("\n").toStdString();
    // Stops before the last entry, which only makes the two lists the same length: seven errors
    // and one summary. The summary has other buttons and is compared by itself below.
    for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_EQ(shown[i], expected[i]);
        EXPECT_EQ(prompter.shown[static_cast<size_t>(i)].buttons, MessageButtons::AbortRetryIgnore);
    }
    EXPECT_EQ(shown.last(), "Copied 1 files (0 KB), skipped 0 existing, 7 failed, 7 not copied.");
    EXPECT_EQ(filesUnder(dest), QStringList{"plain.mp3"});
    EXPECT_EQ(run->lastRun().failed, 7);
    EXPECT_EQ(run->lastRun().copiedFiles, 1);
}

TEST_F(CopyRunTest, MessagesNameTheDestinationWhenItIsTheDestinationThatFails)
{
    add("A", "X", "one", 0, "1");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    // The destination folder goes away after the check, before the track is written.
    controls.eventPump.onProcessEvents = [&] { QDir(dest).removeRecursively(); };
    prompter.fallback = MessageResult::Ignore;
    run->cmdCopy_Click(options);
    ASSERT_FALSE(prompter.shown.empty());
    // The folder is removed at each pump, so the track finds it gone after the check before the
    // run had passed. The message says "at the destination" so that the user does not look for the
    // trouble on the iPod.
    EXPECT_EQ(prompter.shown[0].text, "A \u2013 one\rPath not found: \"" + dest + "\" at the destination");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::AbortRetryIgnore);
}

TEST_F(CopyRunTest, ScratchFilesArePrivateAndOnlyThoseOfEndedProcessesAreRemoved)
{
    // A track whose own destination is tmp/copy.tmp (artist "tmp", title "copy", kind tmp).
    add("tmp", "X", "copy", 0, "a track, not scratch", "tmp");
    add("B", "Y", "song", 0, "song");
    options.boxes = NamingBoxes{.chkArtist = true};
    showAndTickAll();
    const QString dead = QStringLiteral(".quillet-%1-0-song.mp3.part").arg(deadProcessId());
    // The parent of the test program is certainly running. This name differs from the dead one
    // only in the process id, so the id alone must decide which of the two is removed.
    const QString alive = QStringLiteral(".quillet-%1-0-song.mp3.part").arg(::getppid());  // a live run
    const QString others = QStringLiteral(".quillet-notes");                               // not a scratch name
    for (const QString& name : {dead, alive, others})
        writeFile(dest + "/B/" + name, "left over");

    run->cmdCopy_Click(options);
    EXPECT_EQ(shownTexts(), QStringList{"Copy completed!"});
    QStringList expected{"B/" + others, "B/" + alive, "B/song.mp3", "tmp/copy.tmp"};
    expected.sort();
    // Only the file of the ended process is missing. The live one may still be written to,
    // ".quillet-notes" does not have the form of a scratch name, and "tmp/copy.tmp" is a track
    // like any other.
    EXPECT_EQ(filesUnder(dest), expected);
    EXPECT_EQ(readFile(dest + "/tmp/copy.tmp"), "a track, not scratch");
}

TEST_F(CopyRunTest, ScratchNamesSayWhoseTheyAreAndFitTheNameLimit)
{
    struct Case {
        QString destination;
        qint64 pid;
        int attempt;
        QString expected;
    };
    // 250 two-byte characters make 500 bytes, so the name has to be cut. In the expected result
    // ".quillet-99-1-" takes 14 bytes, 118 characters take 236 and ".part" takes 5: exactly 255.
    const QString longName = QString(250, u'é') + ".mp3";
    const Case cases[] = {
        {"/d/Song.mp3", 123, 0, "/d/.quillet-123-0-Song.mp3.part"},
        {"/d/a/b.m4v", 4194304, 7, "/d/a/.quillet-4194304-7-b.m4v.part"},
        {"/d/" + longName, 99, 1, "/d/.quillet-99-1-" + QString(118, u'é') + ".part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        const QString name = scratchFileName(QFileInfo(c.destination).absolutePath(), c.destination, c.pid, c.attempt);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(QFileInfo(name).fileName().toUtf8().size(), 255);
        qint64 pid = 0;
        // What is made must also be recognised, even when the song's name was cut: the process id
        // and the ".part" ending are never what gets shortened, since cleaning up after ended
        // processes depends on them.
        EXPECT_TRUE(parseScratchFileName(QFileInfo(name).fileName(), pid));
        EXPECT_EQ(pid, c.pid);
    }
    qint64 pid = 0;
    // Each of these misses one part of the form: the numbers, the whole prefix, the process id,
    // the ".part" ending, and the leading dot. A file that a user named in a similar way must not
    // be taken for a leftover.
    for (const char* notOurs :
         {".quillet-notes", "copy.tmp", ".quillet--0-a.part", ".quillet-12-a.mp3", "quillet-1-0-a.part"})
        EXPECT_FALSE(parseScratchFileName(QString::fromLatin1(notOurs), pid)) << notOurs;
}

TEST_F(CopyRunTest, AStoppedRunSaysHowManyWereNotCopied)
{
    for (int i = 0; i < 4; ++i)
        add("A", "X", QStringLiteral("t%1").arg(i), 0, "x");
    options.boxes = NamingBoxes{};
    showAndTickAll();
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2)
            run->cmdCopy_Click(options);  // Cancel before the second track
    };
    run->cmdCopy_Click(options);
    // The track whose turn the stop came in counts too: of four tracks one was copied, so "t1",
    // "t2" and "t3" are the three not copied.
    EXPECT_EQ(run->lastRun().notCopied, 3);
    EXPECT_EQ(copyRunSummaryLine(run->lastRun()), "Copied 1 files (0 KB), skipped 0 existing, 0 failed, 3 not copied.");
    EXPECT_TRUE(controls.lblMessage.text().startsWith("Selected: "));
    EXPECT_TRUE(controls.lblMessage.text().endsWith(", 3 not copied")) << controls.lblMessage.text().toStdString();

    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    controls.eventPump.onProcessEvents = nullptr;
    run->cmdCopy_Click(options);
    // With nothing left out, the last part of the sentence is dropped rather than shown as "0 not
    // copied".
    EXPECT_EQ(copyRunSummaryLine(run->lastRun()), "Copied 4 files (0 KB), skipped 0 existing, 0 failed.");
    EXPECT_FALSE(controls.lblMessage.text().contains("not copied"));
}

TEST_F(ChunkedCopyRunTest, CloseBoxInsideAChunkAsksWhetherToQuit)
{
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        SCOPED_TRACE(answer == MessageResult::Yes ? "Yes" : "No");
        library = Library{};
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        add("A", "X", "video", 0, big, "m4v");
        add("A", "X", "after", 0, "a");
        options.boxes = NamingBoxes{};
        controls.window.unloaded = false;
        prompter.shown.clear();
        showAndTickAll();
        writeFile(dest + "/video.m4v", "old video");
        asker.presses = {ScriptedOverwriteAsker::Press{OverwriteAnswer::Replace, false}};
        int pumps = 0;
        controls.eventPump.onProcessEvents = [&] {
            // The first pump comes before the film and the second inside it, when part of it has
            // been written to the scratch file. So the question has to be asked in the middle of a
            // copy that can still go either way.
            if (++pumps == 2)  // the pump after the first chunk
                run->requestStopFromClose();
        };
        prompter.answers = {answer};
        run->cmdCopy_Click(options);
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown[0].text, "Are you sure you want to quit?");
        if (answer == MessageResult::No) {
            EXPECT_EQ(shownTexts().last(), "Copy completed!");
            // After No the same copy goes on with its second chunk, and the old film is replaced
            // by the whole new one. After Yes the old film stays as it was and the next track is
            // not started.
            EXPECT_EQ(readFile(dest + "/video.m4v"), big);
            EXPECT_EQ(filesUnder(dest), (QStringList{"after.mp3", "video.m4v"}));
            EXPECT_FALSE(controls.window.unloaded);
        } else {
            EXPECT_EQ(shownTexts().size(), 1);
            EXPECT_TRUE(controls.window.unloaded);
            EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Quit);
            EXPECT_EQ(readFile(dest + "/video.m4v"), "old video");
            EXPECT_EQ(filesUnder(dest), QStringList{"video.m4v"});
            EXPECT_FALSE(QFileInfo::exists(dest + "/tmp"));  // the scratch folder went too
        }
    }
}

TEST_F(ChunkedCopyRunTest, AFileLargerThanTheDatabaseSaysIsCopiedInChunks)
{
    TrackRecord& video = add("A", "X", "video", 0, big, "m4v");
    // Going by this size, the film would fit in one chunk and be copied in a single step, with no
    // pump until it was done. The real file is larger than a chunk, and that is what has to count.
    video.FileSize = 1000;  // the database under-reports
    library.TotalSize = 1000;
    options.boxes = NamingBoxes{};
    showAndTickAll();
    // A stop request after the first chunk is noticed: the window answered during the file.
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        if (++pumps == 2)
            run->cmdCopy_Click(options);
    };
    run->cmdCopy_Click(options);
    // One pump before the film and one after its first chunk. The second stops the run, so there
    // is no third.
    EXPECT_EQ(pumps, 2);
    EXPECT_TRUE(filesUnder(dest).isEmpty());
    EXPECT_EQ(run->lastRun().end, CopyRunSummary::End::Cancelled);
}

TEST_F(ChunkedCopyRunTest, AFolderSwappedForALinkDuringALargeCopyKeepsTheFileInside)
{
    // The album folder is moved aside and a link to a folder outside the destination takes its
    // name while the film is copied: the film lands in the folder the run checked, wherever that
    // is now, and nothing is written outside.
    add("Band", "Films", "video", 0, big, "m4v");
    showAndTickAll();
    const auto ipodBefore = test::treeSnapshot(root);
    const QString outside = dir.path() + QStringLiteral("/backup");
    QDir().mkpath(outside);
    const QString album = dest + QStringLiteral("/Band/Films");
    int pumps = 0;
    controls.eventPump.onProcessEvents = [&] {
        // Acts at the second pump alone: by the third the folder has already been renamed, and
        // doing it again would fail.
        if (++pumps != 2)  // the pump after the first chunk
            return;
        ASSERT_TRUE(QDir().rename(album, dest + QStringLiteral("/Band/Films moved")));
        ASSERT_TRUE(QFile::link(outside, album));
    };
    run->cmdCopy_Click(options);
    ASSERT_GE(pumps, 2);
    EXPECT_EQ(run->lastRun().copiedFiles, 1);
    // Hidden entries are included, so that a scratch file, whose name begins with a dot, would be
    // noticed here as well.
    EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // The film ends up under the folder's new name, which shows that the run goes on writing
    // through the folder it holds open and does not look the path up again for the final rename.
    EXPECT_EQ(readFile(dest + QStringLiteral("/Band/Films moved/video.m4v")), big);
    EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
}

TEST_F(ChunkedCopyRunTest, AFileThatTurnsUpDuringALargeCopyIsNotReplacedUnasked)
{
    // Another program puts a file under the film's name while it is copied. Skip keeps it and
    // counts it skipped, whether the run made the folder or found it; Replace, asked only now,
    // replaces it.
    struct Case {
        const char* name;
        bool folderThere;
        int answer;
    };
    for (const Case& c : {Case{"a folder the run made, skip", false, OverwriteAnswer::Skip},
                          Case{"a folder that was there, skip", true, OverwriteAnswer::Skip},
                          Case{"a folder that was there, replace", true, OverwriteAnswer::Replace}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        dest = scratch.path() + QStringLiteral("/dest");
        QDir().mkpath(dest);
        controls.txtDestination.setText(dest);
        library = Library{};
        add("Band", "Films", "video", 0, big, "m4v");
        showAndTickAll();
        const auto ipodBefore = test::treeSnapshot(root);
        // When the folder was there, the run looks for the film before it copies and finds
        // nothing; when the run makes the folder, it does not look at all. Both have to meet the
        // new file at the end of the copy.
        if (c.folderThere)
            QDir().mkpath(dest + QStringLiteral("/Band/Films"));
        const QString film = dest + QStringLiteral("/Band/Films/video.m4v");
        asker.questions.clear();
        asker.presses = {ScriptedOverwriteAsker::Press{c.answer, false}};
        int pumps = 0;
        controls.eventPump.onProcessEvents = [&] {
            if (++pumps == 2)
                writeFile(film, "theirs");
        };
        run->cmdCopy_Click(options);
        ASSERT_GE(pumps, 2);
        // One question in each case, and it can only come after the film has been copied, as the
        // other file did not exist before the second pump.
        EXPECT_EQ(asker.questions.size(), 1u);
        const bool replaced = c.answer == OverwriteAnswer::Replace;
        EXPECT_EQ(run->lastRun().copiedFiles, replaced ? 1 : 0);
        EXPECT_EQ(run->lastRun().skippedExisting, replaced ? 0 : 1);
        EXPECT_EQ(readFile(film), replaced ? big : QByteArray("theirs"));
        // One file in each case: whichever of the two was kept, the scratch file of the other must
        // be gone.
        EXPECT_EQ(filesUnder(dest), QStringList{"Band/Films/video.m4v"});
        EXPECT_EQ(test::treeSnapshot(root), ipodBefore);
    }
}

}  // namespace
}  // namespace quillet
