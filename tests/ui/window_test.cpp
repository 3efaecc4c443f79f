// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The real main window, driven as a user would: load, browse, tick, search, switch tabs, copy,
// close during a copy, settings across starts, a vanished iPod, previews.

#include "window_fixture.h"

#include "browser/browser.h"
#include "copy/copy_run.h"
#include "device/ipod_chooser.h"
#include "ui/preview_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace quillet::test {
namespace {

TEST_F(WindowTest, LoadsTheFirstIPodAndLinksTheThreeLists)
{
    plugSmallIPod();
    Form1& w = start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillet"));
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("(") + ipodRoot() + QStringLiteral(") TEST IPOD"));
    EXPECT_EQ(rows(w.lstArtists), (QStringList{"All (2 Artists)", "Alpha Band", "Beta"}));
    EXPECT_EQ(rows(w.lstAlbums), (QStringList{"All (3 Albums)", "Clips", "First Light", "Second"}));
    EXPECT_EQ(rows(w.lstSongs).size(), 6);
    EXPECT_TRUE(w.lblMessage->text().startsWith(QStringLiteral("Selected: 0 KB of ")));
    EXPECT_TRUE(w.txtSearch->isEnabled());
    EXPECT_FALSE(w.cmdCopy->isEnabled());
    EXPECT_FALSE(w.timScan->isActive());

    clickRow(w.lstArtists, 1);  // Alpha Band
    EXPECT_EQ(rows(w.lstAlbums), (QStringList{"All (1 Album)", "First Light"}));
    EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (3 Items)", "Morning", "Noon", "Evening"}));

    clickRow(w.lstArtists, 2);  // Beta
    clickRow(w.lstAlbums, 2);   // Second
    EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (1 Item)", "Only Song"}));
    clickRow(w.lstSongs, 1);
    EXPECT_EQ(w.lblFullName->text(), QStringLiteral("Beta / Second / Only Song"));
}

TEST_F(WindowTest, TicksSpreadThroughTheListsAndEnableCopy)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);  // Alpha Band
    clickCheck(w.lstSongs, 2);  // Noon
    EXPECT_TRUE(ticked(w.lstSongs, 2));
    EXPECT_FALSE(ticked(w.lstSongs, 0));
    EXPECT_TRUE(ticked(w.lstAlbums, 1)) << "the album of a ticked song is ticked";
    EXPECT_TRUE(ticked(w.lstArtists, 1)) << "and so is its artist";
    EXPECT_TRUE(w.cmdCopy->isEnabled());
    EXPECT_FALSE(w.lblMessage->text().startsWith(QStringLiteral("Selected: 0 KB")));

    // The space bar ticks the current row, as a click on its box does.
    w.lstSongs->setFocus();
    QTest::keyClick(w.lstSongs, Qt::Key_Space);
    EXPECT_FALSE(ticked(w.lstSongs, 2));
    EXPECT_FALSE(ticked(w.lstArtists, 1));
    EXPECT_FALSE(w.cmdCopy->isEnabled());

    clickCheck(w.lstArtists, 0);  // All artists
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{w.lstArtists, w.lstAlbums, w.lstSongs})
        for (int r = 0; r < list->model()->rowCount(); ++r)
            EXPECT_TRUE(ticked(list, r)) << list->objectName().toStdString() << " row " << r;
}

TEST_F(WindowTest, SearchAndTabsNarrowTheListsAndClearBringsTheLibraryBack)
{
    plugSmallIPod();
    Form1& w = start();
    w.txtSearch->setFocus();
    QTest::keyClicks(w.txtSearch, QStringLiteral("Noon"));
    EXPECT_EQ(rows(w.lstArtists), (QStringList{"All (1 Artist)", "Alpha Band"}));
    EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (1 Item)", "Noon"}));
    EXPECT_TRUE(w.cmdClear->isEnabled());

    QTest::mouseClick(w.cmdClear, Qt::LeftButton);
    EXPECT_EQ(rows(w.lstArtists).size(), 3);
    EXPECT_FALSE(w.browser().state().SearchingText);

    QTest::mouseClick(w.tbsFilter, Qt::LeftButton, {}, w.tbsFilter->tabRect(2).center());  // Video
    EXPECT_EQ(w.tbsFilter->currentIndex(), 2);
    EXPECT_EQ(rows(w.lstArtists), (QStringList{"All (1 Artist)", "Beta"}));
    EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (1 Video)", "Film"}));
    QTest::mouseClick(w.tbsFilter, Qt::LeftButton, {}, w.tbsFilter->tabRect(1).center());  // Audio
    EXPECT_EQ(rows(w.lstSongs).front(), QStringLiteral("All (4 Songs)"));
}

TEST_F(WindowTest, CopiesTheTickedTracksIntoTheDestination)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstArtists, 1);  // Alpha Band, its three songs
    w.txtDestination->setText(destination());
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);

    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Copy completed!"));
    EXPECT_EQ(filesUnder(destination()),
              (QStringList{"Alpha Band/First Light/01 Morning.wav", "Alpha Band/First Light/02 Noon.wav",
                           "Alpha Band/First Light/03 Evening.mp3"}));
    QFile evening(destination() + QStringLiteral("/Alpha Band/First Light/03 Evening.mp3"));
    ASSERT_TRUE(evening.open(QIODevice::ReadOnly));
    EXPECT_EQ(evening.readAll(), QByteArray("media of Evening"));
    EXPECT_EQ(w.cmdCopy->text(), QStringLiteral("&Copy to destination"));
    EXPECT_TRUE(w.lstArtists->isEnabled());
    EXPECT_TRUE(w.Combo1->isEnabled());
    EXPECT_FALSE(w.copyRun().Copying);

    // A second run meets the files: the overwrite question (Skip for all) leaves them alone.
    overwrite.presses.push_back(ScriptedOverwriteAsker::Press{1, true});
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(overwrite.questions.size(), 1) << "Skip for all answers the other two";
    EXPECT_TRUE(overwrite.questions.front().startsWith(QStringLiteral("File already exists: \"")));
}

TEST_F(WindowTest, ClosingDuringACopyAsksAndWritesNothingUntilTheUserQuits)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstArtists, 0);  // all five tracks
    w.txtDestination->setText(destination());
    const QString settingsFile = store().fileName();

    // The close box is pressed while the first track is copied: the run asks at its next cancel
    // point. No: the run goes on, and the close box is pressed again. Yes: the window closes.
    int questions = 0;
    bool settingsWrittenBeforeQuit = true;
    prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.text != QStringLiteral("Are you sure you want to quit?"))
            return std::nullopt;
        ++questions;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(shown.buttons, MessageButtons::YesNo);
        if (questions == 1) {
            settingsWrittenBeforeQuit = QFile::exists(settingsFile);
            QTimer::singleShot(0, &w, [&w] { w.close(); });
            return MessageResult::No;
        }
        return MessageResult::Yes;
    };
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);

    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(settingsWrittenBeforeQuit) << "a refused close writes nothing";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.copyRun().Copying);
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Copy completed!")));
    const qsizetype copied = filesUnder(destination()).size();
    EXPECT_GE(copied, 1);
    EXPECT_LT(copied, 5);
    EXPECT_EQ(store().value(QStringLiteral("DestPath")).toString(), destination())
        << "the close that went ahead saved the settings";
}

TEST_F(WindowTest, SettingsWrittenOnCloseAreReadAtTheNextStart)
{
    QRect placement;
    {
        Form1& first = start();
        // First run: the defaults.
        EXPECT_TRUE(first.chkArtist->isChecked());
        EXPECT_TRUE(first.chkAlbum->isChecked());
        EXPECT_FALSE(first.chkArtistName->isChecked());
        EXPECT_FALSE(first.chkAlbumName->isChecked());
        EXPECT_TRUE(first.chkTrackNum->isChecked());
        EXPECT_EQ(first.lblMessage->text(), QStringLiteral("No compatible iPod detected."));
        EXPECT_TRUE(first.timScan->isActive());

        first.chkArtist->setChecked(false);
        first.chkArtistName->setChecked(true);
        first.chkTrackNum->setChecked(false);
        first.txtDestination->setText(destination());
        first.setGeometry(0, 10, 800, 580);  // the offscreen screen is 800 x 600
        QTest::qWait(0);
        placement = first.geometry();
        finish();
    }
    auto s = store();
    EXPECT_EQ(s.value(QStringLiteral("DestFolders")).toString(), QStringLiteral("2"));
    EXPECT_EQ(s.value(QStringLiteral("TrackNames")).toString(), QStringLiteral("1"));
    EXPECT_EQ(s.value(QStringLiteral("Width")).toString(), QStringLiteral("800"));
    EXPECT_EQ(s.value(QStringLiteral("Height")).toString(), QStringLiteral("580"));
    EXPECT_EQ(s.value(QStringLiteral("WindowState")).toString(), QStringLiteral("0"));
    const QString handle1 = s.value(QStringLiteral("Handle1")).toString();
    const QString handle2 = s.value(QStringLiteral("Handle2")).toString();
    EXPECT_FALSE(handle1.isEmpty());

    Form1& second = start();
    EXPECT_FALSE(second.chkArtist->isChecked());
    EXPECT_TRUE(second.chkAlbum->isChecked());
    EXPECT_TRUE(second.chkArtistName->isChecked());
    EXPECT_FALSE(second.chkTrackNum->isChecked());
    EXPECT_EQ(second.txtDestination->text(), destination());
    EXPECT_EQ(second.geometry(), placement);
    EXPECT_EQ(QString::number(second.Handle[0]->x()), handle1);
    EXPECT_EQ(QString::number(second.Handle[1]->x()), handle2);
}

TEST_F(WindowTest, GenrePlaylistAndTagBoxesAreStoredAndLockedDuringARun)
{
    {
        auto s = store();
        s.setValue(QStringLiteral("DestFolders"), QStringLiteral("5"));  // Artist and Genre
        s.setValue(QStringLiteral("SavePlaylists"), QStringLiteral("1"));
        s.setValue(QStringLiteral("WriteTags"), QStringLiteral("yes"));  // not 1: unticked
    }
    plugSmallIPod();
    {
        Form1& w = start();
        EXPECT_TRUE(w.chkArtist->isChecked());
        EXPECT_FALSE(w.chkAlbum->isChecked());
        EXPECT_TRUE(w.chkGenre->isChecked());
        EXPECT_TRUE(w.chkSavePlaylists->isChecked());
        EXPECT_FALSE(w.chkWriteTags->isChecked());
        // The two boxes sit in the destination frame, under the path, and move with it.
        EXPECT_EQ(w.chkSavePlaylists->parentWidget(), static_cast<QWidget*>(w.frmDestination));
        EXPECT_EQ(w.chkWriteTags->parentWidget(), static_cast<QWidget*>(w.frmDestination));
        EXPECT_GT(w.chkSavePlaylists->y(), w.pctDestination->geometry().bottom());
        EXPECT_LE(w.chkWriteTags->geometry().bottom(), w.frmDestination->height());
        EXPECT_EQ(w.frmDestination->height(), w.frmDP->height());

        clickCheck(w.lstArtists, 1);
        w.txtDestination->setText(destination());
        std::vector<bool> enabledDuringRun;
        prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
            if (shown.text == QStringLiteral("Copy completed!"))
                for (QWidget* box : {static_cast<QWidget*>(w.chkGenre), static_cast<QWidget*>(w.chkSavePlaylists),
                                     static_cast<QWidget*>(w.chkWriteTags)})
                    enabledDuringRun.push_back(box->isEnabled());
            return std::nullopt;
        };
        QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
        EXPECT_EQ(enabledDuringRun, (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(w.chkGenre->isEnabled() && w.chkSavePlaylists->isEnabled() && w.chkWriteTags->isEnabled());

        w.chkGenre->setChecked(false);
        w.chkAlbum->setChecked(true);
        w.chkSavePlaylists->setChecked(false);
        w.chkWriteTags->setChecked(true);
        finish();
    }
    auto s = store();
    EXPECT_EQ(s.value(QStringLiteral("DestFolders")).toString(), QStringLiteral("3"));
    EXPECT_EQ(s.value(QStringLiteral("SavePlaylists")).toString(), QStringLiteral("0"));
    EXPECT_EQ(s.value(QStringLiteral("WriteTags")).toString(), QStringLiteral("1"));
}

TEST_F(WindowTest, ClosingMinimisedFromMaximisedKeepsTheNormalPlacement)
{
    {
        Form1& first = start();
        first.setGeometry(0, 20, 800, 560);
        QTest::qWait(0);
        finish();
    }
    const QString left = store().value(QStringLiteral("Left")).toString();
    const QString top = store().value(QStringLiteral("Top")).toString();
    ASSERT_FALSE(left.isEmpty());

    Form1& w = start();
    w.showMaximized();
    QTest::qWait(0);
    w.showMinimized();
    QTest::qWait(0);
    finish();
    EXPECT_EQ(store().value(QStringLiteral("WindowState")).toString(), QStringLiteral("1"));
    EXPECT_EQ(store().value(QStringLiteral("Left")).toString(), left);
    EXPECT_EQ(store().value(QStringLiteral("Top")).toString(), top);
    EXPECT_EQ(store().value(QStringLiteral("Width")).toString(), QStringLiteral("800"));
}

TEST_F(WindowTest, TheBrowseButtonPutsTheChosenFolderIntoTheBox)
{
    Form1& w = start();
    w.txtDestination->setText(QStringLiteral("/somewhere"));
    prompter.folderToChoose = destination();
    QTest::mouseClick(w.cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(prompter.browseStarts, QStringList{QStringLiteral("/somewhere")});
    EXPECT_EQ(w.txtDestination->text(), destination());
    prompter.folderToChoose.reset();  // cancelled: the box keeps its text
    QTest::mouseClick(w.cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(w.txtDestination->text(), destination());
}

TEST_F(WindowTest, BadStoredValuesFallBackToTheDefaults)
{
    {
        auto s = store();
        s.setValue(QStringLiteral("DestFolders"), QStringLiteral("lots"));
        s.setValue(QStringLiteral("TrackNames"), QStringLiteral("3"));
        s.setValue(QStringLiteral("Width"), QStringLiteral("-5"));
        s.setValue(QStringLiteral("Height"), QStringLiteral("abc"));
        s.setValue(QStringLiteral("Left"), QStringLiteral("100000"));
        s.setValue(QStringLiteral("Top"), QStringLiteral("-90000"));
        s.setValue(QStringLiteral("Handle1"), QStringLiteral("99999"));
    }
    Form1& w = start();
    EXPECT_TRUE(w.chkArtist->isChecked() && w.chkAlbum->isChecked()) << "not a number: DestFolders 3";
    EXPECT_TRUE(w.chkArtistName->isChecked() && w.chkAlbumName->isChecked());
    EXPECT_FALSE(w.chkTrackNum->isChecked()) << "TrackNames 3: Artist and Album only";
    EXPECT_EQ(w.size(), QSize(800, 560)) << "the design size";
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(w.geometry())) << "never a window off every screen";
    EXPECT_EQ(w.geometry().x(), screen.x() + screen.width() / 2 - w.width() / 2);
    EXPECT_EQ(w.Handle[0]->x(), w.lstArtists->geometry().right() + 1) << "a splitter that would squeeze a list away";
    EXPECT_GE(w.lstAlbums->width(), 21);
}

TEST_F(WindowTest, AVanishedIPodGivesErrorLoadingIPodAndEmptiesTheView)
{
    plugSmallIPod();
    Form1& w = start();
    ASSERT_EQ(rows(w.lstArtists).size(), 3);
    ASSERT_TRUE(QDir(ipodRoot()).removeRecursively());
    volumes.remove(ipodRoot());

    emit w.Combo1->activated(0);  // the user chooses the loaded iPod again

    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.front().text, QStringLiteral("Error loading iPod."));
    EXPECT_EQ(prompter.shown.front().icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown.front().title, QStringLiteral("Error"));
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_EQ(w.lstArtists->model()->rowCount(), 0);
    EXPECT_FALSE(w.lstArtists->isEnabled());
    EXPECT_FALSE(w.txtSearch->isEnabled());
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("No compatible iPod detected."));
    EXPECT_TRUE(w.timScan->isActive());

    // Plugged in again: the next tick of the timer finds and loads it.
    plugSmallIPod();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lstArtists->model()->rowCount() == 3; }, 60000));
    EXPECT_FALSE(w.timScan->isActive());
}

TEST_F(WindowTest, PreviewOfAMissingFileSaysFileNotFound)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 2);  // Beta
    clickRow(w.lstAlbums, 2);   // Second
    clickRow(w.lstSongs, 1);    // Only Song
    ASSERT_TRUE(QFile::remove(ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/BBBA.mp3")));

    w.mnuPreview_Click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("File not found: \"") + ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/BBBA.mp3\""));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(w.previewWindow(), nullptr) << "nothing else happens";
}

TEST_F(WindowTest, RightClickMakesTheSongUnderThePointerCurrentAndOffersThePreview)
{
    plugSmallIPod();
    Form1& w = start();
    ASSERT_EQ(rows(w.lstSongs), (QStringList{"All (5 Items)", "Evening", "Film", "Morning", "Noon", "Only Song"}));
    auto rowCentre = [&](int row) { return w.lstSongs->visualRect(w.lstSongs->model()->index(row, 0)).center(); };
    const QPoint belowTheRows(rowCentre(5).x(), w.lstSongs->visualRect(w.lstSongs->model()->index(5, 0)).bottom() + 20);
    ASSERT_LT(belowTheRows.y(), w.lstSongs->viewport()->height());
    struct Case {
        const char* what;
        QPoint at;
        int currentAfter;
        bool menu;
        const char* fullName;
    };
    const Case cases[] = {
        {"a song while the All row is current", rowCentre(4), 4, true, "Alpha Band / First Light / Noon"},
        {"another song", rowCentre(2), 2, true, "Beta / Clips / Film"},
        {"the All row", rowCentre(0), 0, false, ""},
        {"below the rows, the All row current", belowTheRows, 0, false, ""},
    };
    for (const Case& c : cases) {
        QTest::mousePress(w.lstSongs->viewport(), Qt::RightButton, {}, c.at);
        EXPECT_EQ(w.lstSongs->currentIndex().row(), c.currentAfter) << c.what;
        EXPECT_EQ(w.mnuPopup->isVisible(), c.menu) << c.what;
        EXPECT_EQ(w.lblFullName->text(), QString::fromUtf8(c.fullName)) << c.what;
        w.mnuPopup->hide();
        QTest::mouseRelease(w.lstSongs->viewport(), Qt::RightButton, {}, c.at);
    }

    // Below the rows nothing changes: the menu is for the current song.
    clickRow(w.lstSongs, 3);
    QTest::mousePress(w.lstSongs->viewport(), Qt::RightButton, {}, belowTheRows);
    EXPECT_EQ(w.lstSongs->currentIndex().row(), 3);
    EXPECT_TRUE(w.mnuPopup->isVisible());
    w.mnuPopup->hide();
    // Every press is released: QTest keeps the buttons held for the rest of the process, and a
    // later test's click would otherwise arrive as a second press of a held button.
    QTest::mouseRelease(w.lstSongs->viewport(), Qt::RightButton, {}, belowTheRows);

    // The preview plays the right-clicked song.
    QTest::mousePress(w.lstSongs->viewport(), Qt::RightButton, {}, rowCentre(4));
    w.mnuPopup->hide();
    QTest::mouseRelease(w.lstSongs->viewport(), Qt::RightButton, {}, rowCentre(4));
    w.mnuPreview_Click();
    ASSERT_NE(w.previewWindow(), nullptr);
    EXPECT_EQ(w.previewWindow()->windowTitle(), QStringLiteral("Noon"));
    EXPECT_EQ(w.previewWindow()->player().source().toLocalFile(),
              ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/AAAB.wav"));
}

TEST_F(WindowTest, PreviewPlaysTheCurrentSongAndHidesWhenClosed)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);
    clickRow(w.lstSongs, 2);  // Noon
    w.mnuPreview_Click();
    PreviewWindow* preview = w.previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Noon"));
    EXPECT_EQ(preview->player().source().toLocalFile(),
              ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/AAAB.wav"));

    preview->close();  // the user's close box
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(preview->player().source().isEmpty());

    clickRow(w.lstSongs, 1);  // Morning
    w.mnuPreview_Click();
    EXPECT_EQ(w.previewWindow(), preview) << "the window is reused";
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Morning"));
    EXPECT_TRUE(preview->isVisible());
    ASSERT_TRUE(waitForThePlayer(*preview));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text.toStdString();
}

TEST_F(WindowTest, AFileThePlayerCannotOpenGivesTheErrorNumberAndDescription)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, 1);
    clickRow(w.lstSongs, 3);  // Evening, whose file holds no sound at all
    w.mnuPreview_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 10000));
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Error "))) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral(": ")));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    ASSERT_NE(w.previewWindow(), nullptr);
    EXPECT_FALSE(w.previewWindow()->isVisible()) << "the window does not stay up with an empty player";
}

TEST_F(WindowTest, OpeningTheChooserRescansAndKeepsTheLoadedIPod)
{
    plugSmallIPod();
    Form1& w = start();
    clickCheck(w.lstSongs, 1);
    QTemporaryDir other;
    ASSERT_TRUE(writeIPodFolder(other.path(), smallLibrary()));
    volumes.add(other.path(), QStringLiteral("OTHER"));

    w.Combo1->showPopup();  // the user opens the list
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentIndex(), 0) << "the loaded iPod stays selected";
    EXPECT_TRUE(ticked(w.lstSongs, 1)) << "and is not reloaded";
    w.Combo1->hidePopup();

    w.Combo1->setCurrentIndex(1);
    emit w.Combo1->activated(1);  // the user chooses the other one
    EXPECT_EQ(w.loadedRoot(), other.path());
    EXPECT_FALSE(ticked(w.lstSongs, 1));
}

}  // namespace
}  // namespace quillet::test
