// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The real main window's controls as a keyboard, mouse and screen-reader user meets them: the
// destination box's completion list, Return in the search box, tool-tips of cut rows, the names
// screen readers read, the gauge, the full-name line and the preview.

#include "window_fixture.h"

#include "browser/browser.h"
#include "copy/copy_run.h"
#include "support/qt_printers.h"
#include "ui/preview_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <functional>

namespace quillet::test {
namespace {

class WindowControlsTest : public WindowTest {
  protected:
    static int rowOf(const QAbstractItemView* list, const QString& text)
    {
        return static_cast<int>(rows(list).indexOf(text));
    }

    /// Writes `tracks` as the iPod at ipodRoot() and lists it as a removable volume.
    void plug(const std::vector<ITunesTrack>& tracks)
    {
        ASSERT_TRUE(writeIPodFolder(ipodRoot(), tracks));
        volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));
    }

    static ITunesTrack track(const QString& title, const QString& artist, const QString& album, quint32 number,
                             const QString& file, quint32 size)
    {
        ITunesTrack t;
        t.title = title;
        t.artist = artist;
        t.album = album;
        t.trackNumber = number;
        t.location = musicLocation(1, file);
        t.kind = QStringLiteral("MPEG audio file");
        t.media = QByteArray("sound");
        t.fileSize = size;
        return t;
    }

    QAbstractItemView* completionList() const { return window->txtDestination->completer()->popup(); }

    /// Types `text` into the destination box as a user does, pausing before the last letter
    /// until the folder model has read the folder `text` lies in (it reads folders in the
    /// background, and the completion list follows the typing).
    void typePath(const QString& text)
    {
        QLineEdit* box = window->txtDestination;
        const auto* folders = static_cast<const QFileSystemModel*>(box->completer()->model());
        const QString parent = QFileInfo(text).path();
        QTest::keyClicks(box, text.left(text.size() - 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return folders->rowCount(folders->index(parent)) > 0; }, 60000))
            << qPrintable(parent);
        QTest::keyClicks(box, text.right(1));
    }
};

// ---- The destination box's completion list ----

TEST_F(WindowControlsTest, NoCompletionListOnceTheBoxHoldsAWholeFolder)
{
    const QString folder = destination() + QStringLiteral("/Collection");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(destination() + QStringLiteral("/Collection of old tapes")));
    Form1& w = start();
    w.txtDestination->clear();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtDestination->setFocus();

    // Part of the name: the list offers both folders.
    typePath(folder.left(folder.size() - 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completionList()->isVisible(); }, 60000))
        << "the completion list never opened: nothing below is meaningful";

    // The whole name of a folder: nothing left to offer, even though a longer name exists.
    QTest::keyClicks(w.txtDestination, folder.right(3));
    ASSERT_EQ(w.txtDestination->text(), folder);
    QTest::qWait(300);  // the folder model answers asynchronously
    EXPECT_FALSE(completionList()->isVisible());

    // A trailing "/" asks for the folders inside.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Inside")));
    QTest::keyClicks(w.txtDestination, QStringLiteral("/"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return completionList()->isVisible(); }, 60000));
}

TEST_F(WindowControlsTest, TheFolderModelIsMadeWhenTheBoxIsFirstUsed)
{
    // The folder model reads folders on a thread of its own: a start that never edits the
    // destination does without it; the box's first focus, key or drop brings it, before the box
    // handles the event, so that the first letter typed already completes.
    struct Case {
        const char* use;
        std::function<void(QLineEdit*)> act;
    };
    const Case cases[] = {
        {"focus", [](QLineEdit* box) { box->setFocus(); }},
        {"key", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_End); }},
        {"drop",
         [](QLineEdit* box) {
             QMimeData path;
             path.setText(QStringLiteral("/"));
             QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &path, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box, &enter);
         }},
    };
    for (const Case& c : cases) {
        Form1& w = start();
        EXPECT_TRUE(w.findChildren<QFileSystemModel*>().isEmpty()) << c.use;
        EXPECT_EQ(w.txtDestination->completer()->model(), nullptr) << c.use;
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        c.act(w.txtDestination);
        EXPECT_TRUE(qobject_cast<const QFileSystemModel*>(w.txtDestination->completer()->model())) << c.use;
        finish();
    }
}

TEST_F(WindowControlsTest, AClickOnAnotherControlClosesTheCompletionListAndActs)
{
    const QString folder = destination() + QStringLiteral("/Collection");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(destination() + QStringLiteral("/Collected")));
    Form1& w = start();

    struct Case {
        const char* control;
        std::function<QWidget*()> widget;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"chkAlbum", [&] { return w.chkAlbum; }, [&] { return !w.chkAlbum->isChecked(); }},
        {"cmdBrowse", [&] { return w.cmdBrowse; }, [&] { return !prompter.browseStarts.isEmpty(); }},
    };
    for (const Case& c : cases) {
        w.txtDestination->clear();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.txtDestination->setFocus();
        typePath(destination() + QStringLiteral("/Coll"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return completionList()->isVisible(); }, 60000)) << c.control;
        ASSERT_FALSE(c.acted()) << c.control;

        // Through the window system, as a real click comes: the open list takes it first.
        QWidget* control = c.widget();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, control->mapTo(&w, QPoint(8, control->height() / 2)));
        EXPECT_FALSE(completionList()->isVisible()) << c.control;
        EXPECT_TRUE(c.acted()) << c.control << ": the click was swallowed";
    }
}

// ---- The search box ----

TEST_F(WindowControlsTest, ReturnInTheSearchBoxSearchesAsTheSearchButtonDoes)
{
    plugSmallIPod();
    Form1& w = start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        w.txtSearch->setFocus();
        w.txtSearch->setText(QStringLiteral("Noon"));
        ASSERT_EQ(rows(w.lstSongs), (QStringList{"All (1 Item)", "Noon"}));
        QTest::mouseClick(w.cmdClear, Qt::LeftButton);  // the full library; the box keeps "Noon"
        ASSERT_EQ(rows(w.lstArtists).size(), 3);
        ASSERT_EQ(w.txtSearch->text(), QStringLiteral("Noon"));

        QTest::keyClick(w.txtSearch, key);
        EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (1 Item)", "Noon"})) << key;
        EXPECT_TRUE(w.browser().state().SearchingText) << key;
        EXPECT_TRUE(w.cmdClear->isEnabled()) << key;
        QTest::mouseClick(w.cmdClear, Qt::LeftButton);
        w.txtSearch->clear();
    }

    // Return in a box of spaces ends the text search, as the button does.
    w.txtSearch->setText(QStringLiteral("Beta"));
    ASSERT_EQ(rows(w.lstArtists).size(), 2);
    QSignalBlocker quiet(w.txtSearch);  // spaces typed without the search that typing starts
    w.txtSearch->setText(QStringLiteral("   "));
    quiet.unblock();
    QTest::keyClick(w.txtSearch, Qt::Key_Return);
    EXPECT_EQ(rows(w.lstArtists).size(), 3);
    EXPECT_FALSE(w.browser().state().SearchingText);
}

// ---- Tool-tips of cut rows ----

TEST_F(WindowControlsTest, ARowCutWithAnEllipsisShowsItsWholeTextAsToolTip)
{
    const QString longArtist =
        QStringLiteral("The Exceedingly Long Named Orchestra of the Northern Provinces and Friends");
    const QString longAlbum =
        QStringLiteral("Complete Recordings of the Late Evening Sessions, Remastered, Volume Three");
    const QString longTitle =
        QStringLiteral("Variations on a Theme Heard Once in a Dream About the Sea, Second Movement");
    // The long artist and title are not the last rows (Qt sizes a list's rows by its last one, so
    // they are drawn cut with an ellipsis); the long album is, and runs past the list's edge.
    plug({track(QStringLiteral("Tune"), QStringLiteral("Cat"), QStringLiteral("Box"), 1, QStringLiteral("A.mp3"), 1000),
          track(longTitle, longArtist, longAlbum, 1, QStringLiteral("B.mp3"), 1000),
          track(QStringLiteral("Zoo"), longArtist, longAlbum, 2, QStringLiteral("C.mp3"), 1000),
          track(QStringLiteral("Zoo"), QStringLiteral("Zed"), QStringLiteral("Zebra"), 1, QStringLiteral("D.mp3"),
                1000)});
    Form1& w = start();
    clickRow(w.lstArtists, rowOf(w.lstArtists, longArtist));  // its album and song fill the lists

    struct Case {
        QAbstractItemView* list;
        QString cut;
        QString whole;
    };
    const Case cases[] = {
        {w.lstArtists, longArtist, QStringLiteral("Cat")},
        {w.lstAlbums, longAlbum, QStringLiteral("All (1 Album)")},
        {w.lstSongs, longTitle, QStringLiteral("All (2 Items)")},
    };
    auto hover = [](QAbstractItemView* list, int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at(rect.left() + 40, rect.center().y());
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &help);
    };
    for (const Case& c : cases) {
        const std::string name = c.list->objectName().toStdString();
        const int cutRow = rowOf(c.list, c.cut);
        const int wholeRow = rowOf(c.list, c.whole);
        ASSERT_GE(cutRow, 0) << name;
        ASSERT_GE(wholeRow, 0) << name;
        ASSERT_GT(c.list->fontMetrics().horizontalAdvance(c.cut), c.list->viewport()->width()) << name;

        hover(c.list, wholeRow);
        EXPECT_FALSE(QToolTip::isVisible()) << name << ": a row that fits has no tool-tip";

        hover(c.list, cutRow);
        EXPECT_TRUE(QToolTip::isVisible()) << name;
        EXPECT_EQ(QToolTip::text(), c.cut) << name;

        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 60000));
    }
}

// ---- Names for screen readers ----

TEST_F(WindowControlsTest, TheCopyButtonIsNamedByItsCaptionDuringARun)
{
    plugSmallIPod();
    Form1& w = start();
    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(w.cmdCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(QAccessible::Name), QStringLiteral("Copy to Destination"));

    clickCheck(w.lstArtists, 0);
    w.txtDestination->setText(destination());
    QString nameDuringTheRun;
    QTimer::singleShot(0, &w, [&] {
        if (w.copyRun().Copying)
            nameDuringTheRun = copy->text(QAccessible::Name);
    });
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    ASSERT_TRUE(prompter.texts().contains(QStringLiteral("Copy completed!")));
    EXPECT_EQ(nameDuringTheRun, QStringLiteral("Cancel"));
    EXPECT_EQ(copy->text(QAccessible::Name), QStringLiteral("Copy to destination"));
}

TEST_F(WindowControlsTest, TheChooserAndTheTypeStripKeepTheirNamesAndShowTheirTextAsValue)
{
    plugSmallIPod();
    Form1& w = start();
    QAccessibleInterface* chooser = QAccessible::queryAccessibleInterface(w.Combo1);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(w.tbsFilter);
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(chooser->role(), QAccessible::ComboBox);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);

    const QString entry = QStringLiteral("(") + ipodRoot() + QStringLiteral(") TEST IPOD");
    EXPECT_EQ(chooser->text(QAccessible::Name), QStringLiteral("Select an iPod"));
    EXPECT_EQ(chooser->text(QAccessible::Value), entry);

    struct Case {
        int tab;
        const char* value;
    };
    for (const Case c : {Case{0, "All Files"}, Case{2, "Video"}, Case{1, "Audio"}}) {
        QTest::mouseClick(w.tbsFilter, Qt::LeftButton, {}, w.tbsFilter->tabRect(c.tab).center());
        ASSERT_EQ(w.tbsFilter->currentIndex(), c.tab);
        EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("Type")) << c.value;
        EXPECT_EQ(strip->text(QAccessible::Value), QString::fromLatin1(c.value));
        // The tabs stay reachable, by their captions, the selected one marked.
        ASSERT_EQ(strip->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* tab = strip->child(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->text(QAccessible::Name), w.tbsFilter->tabText(i));
            EXPECT_EQ(tab->state().selected, i == c.tab) << i;
            EXPECT_EQ(strip->indexOfChild(tab), i);
            EXPECT_EQ(tab->parent(), strip);
        }
    }

    // A screen reader presses a tab through its action.
    QAccessibleInterface* all = strip->child(0);
    ASSERT_NE(all->actionInterface(), nullptr);
    all->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.tbsFilter->currentIndex(), 0);
    EXPECT_EQ(rows(w.lstArtists).size(), 3);

    // With no iPod the chooser shows nothing, and still has its name.
    ASSERT_TRUE(QDir(ipodRoot()).removeRecursively());
    volumes.remove(ipodRoot());
    w.Combo1->showPopup();
    w.Combo1->hidePopup();
    EXPECT_EQ(chooser->text(QAccessible::Name), QStringLiteral("Select an iPod"));
    EXPECT_EQ(chooser->text(QAccessible::Value), QString());
}

// ---- The gauge and the full-name line ----

TEST_F(WindowControlsTest, TheGaugeShowsTheExactShareOfEverySelection)
{
    // One film fills nearly the whole library: each song is a millionth of it.
    plug({track(QStringLiteral("Film"), QStringLiteral("Band"), QStringLiteral("Live"), 1, QStringLiteral("A.mp3"),
                1'000'000'000),
          track(QStringLiteral("Tiny"), QStringLiteral("Band"), QStringLiteral("Live"), 2, QStringLiteral("B.mp3"),
                1000),
          track(QStringLiteral("Small"), QStringLiteral("Band"), QStringLiteral("Live"), 3, QStringLiteral("C.mp3"),
                2000)});
    Form1& w = start();
    const double total = 1'000'003'000.0;
    auto expected = [&](double selected) {
        return static_cast<int>(std::lround(selected / total * w.prgCopy->maximum()));
    };
    ASSERT_EQ(w.prgCopy->value(), 0);
    struct Case {
        const char* tick;
        double selected;
    };
    const Case cases[] = {
        {"Tiny", 1000},   // one step of the bar
        {"Small", 3000},  // three
        {"Tiny", 2000},   // unticked again: two, not the larger bar kept
        {"Film", 1'000'002'000}, {"Film", 2000},
    };
    for (const Case& c : cases) {
        clickCheck(w.lstSongs, rowOf(w.lstSongs, QString::fromLatin1(c.tick)));
        EXPECT_EQ(w.prgCopy->value(), expected(c.selected)) << c.tick << " to " << c.selected;
    }
    EXPECT_EQ(w.prgCopy->value(), 2);
}

TEST_F(WindowControlsTest, ASearchThatFindsNothingEmptiesTheFullNameLine)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstSongs, rowOf(w.lstSongs, QStringLiteral("Noon")));
    ASSERT_EQ(w.lblFullName->text(), QStringLiteral("Alpha Band / First Light / Noon"));

    w.txtSearch->setText(QStringLiteral("nothing is called this"));
    ASSERT_EQ(w.lstSongs->model()->rowCount(), 0);
    EXPECT_EQ(w.lblFullName->text(), QString());
    EXPECT_EQ(w.lblFullName->toolTip(), QString());
    w.resize(w.width() + 40, w.height());  // a resize fits the line again: still nothing
    QTest::qWait(0);
    EXPECT_EQ(w.lblFullName->text(), QString());

    // Found again: the line follows the current song as before.
    w.txtSearch->setText(QStringLiteral("Noon"));
    clickRow(w.lstSongs, 1);
    EXPECT_EQ(w.lblFullName->text(), QStringLiteral("Alpha Band / First Light / Noon"));
}

// ---- The preview ----

TEST_F(WindowControlsTest, APreviewThatFailsLeavesTheNextOnesAlone)
{
    plugSmallIPod();
    Form1& w = start();
    clickRow(w.lstArtists, rowOf(w.lstArtists, QStringLiteral("Alpha Band")));
    auto preview = [&](const QString& title) {
        clickRow(w.lstSongs, rowOf(w.lstSongs, title));
        w.mnuPreview_Click();
    };
    // Evening's file holds no sound; Morning and Noon are real WAV files.
    preview(QStringLiteral("Evening"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 60000));
    ASSERT_TRUE(prompter.shown.back().text.startsWith(QStringLiteral("Error ")));

    for (const QString& title : {QStringLiteral("Morning"), QStringLiteral("Noon")}) {
        const std::size_t messages = prompter.shown.size();
        preview(title);
        ASSERT_NE(w.previewWindow(), nullptr);
        ASSERT_TRUE(waitForThePlayer(*w.previewWindow())) << qPrintable(title);
        EXPECT_EQ(prompter.shown.size(), messages)
            << qPrintable(title) << ": " << qPrintable(prompter.shown.back().text);
        EXPECT_TRUE(w.previewWindow()->isVisible()) << qPrintable(title);
        EXPECT_EQ(w.previewWindow()->windowTitle(), title);
    }

    // And a failure after a good preview is that preview's alone, too.
    const std::size_t before = prompter.shown.size();
    preview(QStringLiteral("Evening"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.shown.size() > before; }, 60000));
    EXPECT_FALSE(w.previewWindow()->isVisible());
    preview(QStringLiteral("Morning"));
    const std::size_t messages = prompter.shown.size();
    ASSERT_TRUE(waitForThePlayer(*w.previewWindow()));
    EXPECT_EQ(prompter.shown.size(), messages);
    EXPECT_TRUE(w.previewWindow()->isVisible());
}

TEST_F(WindowControlsTest, APreviewDuringASearchPassPlaysTheSongItsRowShows)
{
    plugSmallIPod();
    Form1& w = start();
    w.txtSearch->setFocus();
    QTest::keyClicks(w.txtSearch, QStringLiteral("n"));
    ASSERT_EQ(rows(w.lstSongs), (QStringList{"All (4 Items)", "Evening", "Morning", "Noon", "Only Song"}));
    QTest::qWait(30);  // the next pass yields at its first chance

    // While the next pass runs, the user right-clicks Noon and asks for its preview.
    bool duringThePass = false;
    QString title;
    QString file;
    QTimer::singleShot(0, &w, [&] {
        duringThePass = w.browser().state().SearchRunning;
        const QRect noon = w.lstSongs->visualRect(w.lstSongs->model()->index(3, 0));
        QTest::mousePress(w.lstSongs->viewport(), Qt::RightButton, {}, noon.center());
        w.mnuPopup->hide();
        w.mnuPreview_Click();
        if (w.previewWindow()) {
            title = w.previewWindow()->windowTitle();
            file = w.previewWindow()->player().source().toLocalFile();
        }
    });
    QTest::keyClicks(w.txtSearch, QStringLiteral("o"));
    ASSERT_TRUE(duringThePass) << "the preview came after the pass: nothing was shown";
    EXPECT_EQ(title, QStringLiteral("Noon"));
    EXPECT_EQ(file, ipodRoot() + QStringLiteral("/iPod_Control/Music/F01/AAAB.wav"));
    EXPECT_EQ(rows(w.lstSongs), (QStringList{"All (1 Item)", "Noon"}));
}

}  // namespace
}  // namespace quillet::test
