// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window's menu bar: every item and shortcut does what the control it stands for does, is
// disabled when that control is (no iPod, a copy run), the help window, the About box, and the
// controls laid out under the bar as they were designed.

#include "support/recording_desktop.h"
#include "ui/help_window.h"
#include "ui/system_desktop.h"
#include "ui/window_menu_bar.h"
#include "window_fixture.h"

#include "copy/copy_run.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sqlite3.h>

namespace quillet::test {
namespace {

// Sends shortcuts, triggers and clicks to a started window and compares the outcome with the
// controls, the recorded messages, the recording desktop and the files on disk. A copy run goes on
// inside the call that starts it, so that call returns when the run is over. To act during a run,
// a test therefore queues a zero-delay timer beforehand, which fires when the run handles events.
// Tests that need an iPod plug it in before startActive(), and menus() may be used only while the
// window exists. The HelpWindow test does without the fixture and uses the system desktop
// directly.
class WindowMenuTest : public WindowTest {
  protected:
    /// The window with the recording desktop, started and made the active window (shortcuts
    /// go to the active window only).
    Form1& startActive()
    {
        start();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
        return *window;
    }

    WindowMenuBar& menus() { return window->menus(); }
};

TEST_F(WindowMenuTest, EachItemSitsInItsMenuWithItsShortcut)
{
    Form1& w = startActive();
    WindowMenuBar& m = menus();
    // Comparing the whole list fixes the menus' order and also catches an extra one.
    EXPECT_EQ(m.bar->actions(), (QList<QAction*>{m.mnuFile->menuAction(), m.mnuEdit->menuAction(),
                                                 m.mnuView->menuAction(), m.mnuHelp->menuAction()}));
    EXPECT_EQ(w.viewMenu(), m.mnuView);
    QStringList viewItems;  // the song list's columns fill the View menu
    for (const QAction* item : m.mnuView->actions())
        viewItems << item->text();
    // These texts keep their mnemonic ampersands, unlike the ones compared below, where they are
    // removed.
    EXPECT_EQ(viewItems, (QStringList{"&Track Number", "&Duration", "&Size"}));
    struct Case {
        QAction* action;
        QMenu* menu;
        QString text;
        QKeySequence keys;
    };
    // An empty key sequence is checked too: it says that the item has no shortcut.
    const Case cases[] = {
        {m.actCopy, m.mnuFile, QStringLiteral("Copy to Destination"), QKeySequence(QStringLiteral("Ctrl+Return"))},
        {m.actOpenDestination, m.mnuFile, QStringLiteral("Open Destination Folder"), {}},
        {m.actEject, m.mnuFile, QStringLiteral("Eject iPod"), {}},
        {m.actQuit, m.mnuFile, QStringLiteral("Quit"), QKeySequence(QStringLiteral("Ctrl+Q"))},
        {m.actFind, m.mnuEdit, QStringLiteral("Find"), QKeySequence(QStringLiteral("Ctrl+F"))},
        {m.actHelp, m.mnuHelp, QStringLiteral("Quillet Help"), QKeySequence(QStringLiteral("F1"))},
        {m.actAbout, m.mnuHelp, QStringLiteral("About Quillet"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_TRUE(c.menu->actions().contains(c.action));
        // remove() changes the string in place, hence the copy of the action's text.
        EXPECT_EQ(QString(c.action->text()).remove(QLatin1Char('&')), c.text);
        EXPECT_EQ(c.action->shortcut(), c.keys);
    }
}

TEST_F(WindowMenuTest, TheControlsLieUnderTheMenuBarAsDesigned)
{
    Form1& w = startActive();
    // A copy taken before the resize, so the last check still measures from the bar's first
    // height.
    const QRect bar = menus().bar->geometry();
    EXPECT_EQ(bar.topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar.width(), w.width());
    EXPECT_GT(bar.height(), 0);
    // Direct children only, since y() counts from a widget's own parent and would mean something
    // else for nested ones.
    for (QWidget* control : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control == menus().bar || !control->isVisible())
            continue;
        // QRect::bottom() is the last row inside the rectangle, so a bar 20 pixels high has
        // bottom() 19 and the controls may begin at 20.
        EXPECT_GE(control->y(), bar.bottom() + 1) << control->objectName().toStdString();
    }
    // The design's distances from the top, measured from the bar's bottom edge.
    EXPECT_EQ(w.Label3->y() - bar.height(), 12);
    EXPECT_EQ(w.txtSearch->y() - bar.height(), 8);
    EXPECT_EQ(w.tbsFilter->y() - bar.height(), 66);
    EXPECT_EQ(w.lstArtists->y() - bar.height(), 98);
    // The bottom row keeps its distance from the window's bottom edge.
    EXPECT_EQ(w.height() - w.lblMessage->y(), 560 - 520);
    // The bar follows the window's width.
    w.resize(1100, 700);
    QApplication::processEvents();
    EXPECT_EQ(menus().bar->width(), 1100);
    EXPECT_EQ(w.tbsFilter->y() - bar.height(), 66);
}

TEST_F(WindowMenuTest, CtrlReturnCopiesAsTheCopyButtonDoesAndCancelsARun)
{
    // Comes before the start, because the start-up loads the first iPod listed.
    plugSmallIPod();
    Form1& w = startActive();
    clickCheck(w.lstArtists, 1);  // Alpha Band, its three songs
    w.txtDestination->setText(destination());
    // Moves the focus to the list, so neither the Copy button nor the destination box holds it
    // when the shortcut is sent.
    w.lstArtists->setFocus();
    // The run has ended when this returns, which is why the message and the files can be checked
    // at once.
    QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+Return")));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Copy completed!"));
    EXPECT_EQ(filesUnder(destination()).size(), 3);

    // A second run of all five songs, cancelled through the same item, which says Cancel now.
    const QString other = destination() + QStringLiteral("/again");
    w.txtDestination->setText(other);
    clickCheck(w.lstArtists, 0);
    // Drops the first run's "Copy completed!", which would otherwise make the check for its
    // absence fail.
    prompter.shown.clear();
    overwrite.presses.clear();
    bool pressedDuringTheRun = false;
    QString captionDuringTheRun;
    // Queued before the run starts and fired from within it. If no run is under way it returns
    // early, and pressedDuringTheRun stays false and fails the test.
    QTimer::singleShot(0, &w, [&] {
        if (!w.copyRun().Copying)
            return;
        // Stands in for opening the File menu, so that the caption is read as a user would see it.
        emit menus().mnuFile->aboutToShow();
        captionDuringTheRun = menus().actCopy->text();
        pressedDuringTheRun = true;
        QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+Return")));
    });
    prompter.answers = {MessageResult::Ok};  // the new folder is made
    menus().actCopy->trigger();
    EXPECT_TRUE(pressedDuringTheRun) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(captionDuringTheRun, QStringLiteral("&Cancel"));
    EXPECT_FALSE(w.copyRun().Copying);
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Copy completed!")))
        << prompter.texts().join('\n').toStdString();
    // The exact number depends on where the run stopped; fewer than five shows that it did not
    // copy the whole library.
    EXPECT_LT(filesUnder(other).size(), 5);
    // The menu is opened once more, as it were, so the caption is read afresh after the run.
    emit menus().mnuFile->aboutToShow();
    EXPECT_EQ(menus().actCopy->text(), kCopyToDestinationItem);
}

TEST_F(WindowMenuTest, ItemsAreDisabledLikeTheControlsTheyStandFor)
{
    // No iPod: nothing to copy or search.
    Form1& w = startActive();
    WindowMenuBar& m = menus();
    // The expectations below compare the items with a disabled button, so the test stops here if
    // the button is enabled.
    ASSERT_FALSE(w.cmdCopy->isEnabled());
    EXPECT_FALSE(m.actCopy->isEnabled());
    EXPECT_FALSE(m.actFind->isEnabled());
    EXPECT_FALSE(m.actEject->isEnabled());
    EXPECT_TRUE(m.actOpenDestination->isEnabled());
    EXPECT_TRUE(m.actQuit->isEnabled() && m.actHelp->isEnabled() && m.actAbout->isEnabled());
    w.txtDestination->clear();
    EXPECT_FALSE(m.actOpenDestination->isEnabled()) << "no folder to open";
    // Destroys the window that `w` and `m` refer to; the second half must use the new references.
    finish();

    plugSmallIPod();
    startActive();
    Form1& loaded = *window;
    WindowMenuBar& n = menus();
    EXPECT_TRUE(n.actFind->isEnabled());
    EXPECT_FALSE(n.actCopy->isEnabled()) << "nothing ticked";
    clickCheck(loaded.lstArtists, 0);
    EXPECT_TRUE(n.actCopy->isEnabled());
    loaded.txtDestination->setText(destination());

    // Gathers the four states in one value, so the defaulted comparison checks them together. The
    // order is copy, open destination, find, quit.
    struct States {
        bool copy, openDestination, find, quit;
        bool operator==(const States&) const = default;
    };
    auto states = [&] {
        return States{n.actCopy->isEnabled(), n.actOpenDestination->isEnabled(), n.actFind->isEnabled(),
                      n.actQuit->isEnabled()};
    };
    // Stays empty unless the timer fires during the run, and the ASSERT below stops the test
    // before an empty value is read.
    std::optional<States> duringTheRun;
    QTimer::singleShot(0, &loaded, [&] {
        if (loaded.copyRun().Copying)
            duringTheRun = states();
    });
    QTest::mouseClick(loaded.cmdCopy, Qt::LeftButton);
    ASSERT_TRUE(prompter.texts().contains(QStringLiteral("Copy completed!")));
    ASSERT_TRUE(duringTheRun);
    // Copy is Cancel then, and Quit asks; the destination and the search are locked.
    EXPECT_EQ(*duringTheRun, (States{true, false, false, true}));
    // After the run the two locked items are enabled again, and Copy stays enabled.
    EXPECT_EQ(states(), (States{true, true, true, true}));
}

TEST_F(WindowMenuTest, CtrlQClosesTheWindowAsItsCloseBoxDoes)
{
    plugSmallIPod();
    {
        Form1& w = startActive();
        w.txtDestination->setText(destination());
        QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+Q")));
        EXPECT_FALSE(w.isVisible());
        // store() opens the settings anew, so this reads what the window saved and not a value
        // held by a control.
        EXPECT_EQ(store().value(QStringLiteral("DestPath")).toString(), destination()) << "the settings were saved";
        finish();
    }

    // During a run it asks at the next cancel point; Yes quits.
    Form1& w = startActive();
    clickCheck(w.lstArtists, 0);
    w.txtDestination->setText(destination());
    int questions = 0;
    // Answers the quit question alone; for any other text it returns no answer of its own.
    prompter.responder = [&](const RecordingPrompter::Shown& shown) -> std::optional<MessageResult> {
        if (shown.text != QStringLiteral("Are you sure you want to quit?"))
            return std::nullopt;
        ++questions;
        return MessageResult::Yes;
    };
    // Queued first, because the click below does not return until the run has ended.
    QTimer::singleShot(0, &w, [&w] { QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+Q"))); });
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    // Exactly one: the shortcut reached the run, and after Yes the question was not put again.
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Copy completed!")));
}

TEST_F(WindowMenuTest, CtrlFGoesToTheSearchBoxWithItsTextSelected)
{
    plugSmallIPod();
    Form1& w = startActive();
    w.txtSearch->setText(QStringLiteral("Noon"));
    w.lstSongs->setFocus();
    // The focus must really have left the search box, or the check after Ctrl+F could pass without
    // the shortcut doing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.lstSongs->hasFocus(); }, 60000));
    QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(w.txtSearch->hasFocus());
    // With the whole text selected, typing replaces the old search.
    EXPECT_EQ(w.txtSearch->selectedText(), QStringLiteral("Noon"));
}

TEST_F(WindowMenuTest, OpenDestinationFolderOpensTheBoxsFolderOrSaysWhyNot)
{
    Form1& w = startActive();
    w.txtDestination->setText(destination());
    menus().actOpenDestination->trigger();
    EXPECT_EQ(desktop.openedFolders, QStringList{destination()});
    EXPECT_TRUE(prompter.shown.empty());

    // A path inside the test's own temporary folder that nothing creates, so it is certain to be
    // missing.
    const QString missing = destination() + QStringLiteral("/not yet");
    w.txtDestination->setText(missing);
    menus().actOpenDestination->trigger();
    // The list still holds the folder from the first step, so a size of one means that nothing was
    // added.
    EXPECT_EQ(desktop.openedFolders.size(), 1) << "nothing opened for a folder that is not there";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(missing));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);

    // Now the folder exists but the desktop refuses to open it, which has to lead to a message as
    // well.
    desktop.canOpenFolders = false;
    w.txtDestination->setText(destination());
    menus().actOpenDestination->trigger();
    // The messages are not cleared in between, so this one is the second; the ASSERT guards the
    // index below.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("could not be opened")));
}

TEST_F(WindowMenuTest, F1OpensTheHelpWindow)
{
    Form1& w = startActive();
    QTest::keySequence(&w, QKeySequence(QStringLiteral("F1")));
    ASSERT_EQ(desktop.helps.size(), 1);
    // Goes through a document to get the text as a reader sees it, so markup inside a phrase does
    // not hide it from the search.
    QTextDocument document;
    document.setHtml(desktop.helps.front());
    const QString text = document.toPlainText();
    for (const char* part : {"Copy to Destination", "USB drive", "iPhone", "iPod touch", "No compatible iPod detected.",
                             "Error loading iPod."})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
}

TEST(HelpWindow, TheSystemDesktopShowsOneWindowBesideTheMainWindowWithoutBlockingIt)
{
    // A plain widget takes the main window's place. It is declared before the desktop that points
    // to it, so it is destroyed after it.
    QWidget main;
    main.show();
    SystemDesktop desktop(&main);
    desktop.showHelp(helpHtml());
    HelpWindow* help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillet Help"));
    EXPECT_TRUE(help->plainText().contains(QStringLiteral("iPod touch")));
    // Closing only hides the help window: the same pointer is compared and used again below, which
    // would not hold if closing deleted it.
    help->close();
    desktop.showHelp(QStringLiteral("<p>again</p>"));
    EXPECT_EQ(desktop.helpWindow(), help) << "the one window, shown again";
    EXPECT_TRUE(help->isVisible());
    // The whole text is compared, so the new page must have replaced the old one and not been
    // added to it.
    EXPECT_EQ(help->plainText(), QStringLiteral("again"));
}

TEST_F(WindowMenuTest, TheAboutBoxNamesTheVersionTheLicenceAndEachLibraryWithItsVersion)
{
    startActive();
    menus().actAbout->trigger();
    ASSERT_EQ(desktop.abouts.size(), 1u);
    EXPECT_EQ(desktop.abouts[0].first, QStringLiteral("About Quillet"));
    QTextDocument document;
    document.setHtml(desktop.abouts[0].second);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^Quillet \\d+\\.\\d+")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(text.contains(QStringLiteral("NO WARRANTY")));
    for (const char* library : {"Qt", "TagLib", "SQLite", "zlib", "libjpeg-turbo", "ICU"}) {
        // Each library needs a line of its own with a version of at least two numbers: "zlib 1.2"
        // matches, "zlib 1" or a line with more words after the number does not.
        const QRegularExpression line(QStringLiteral("(^|\\n)%1 (\\d+(\\.\\d+)+)(\\n|$)").arg(QLatin1String(library)));
        EXPECT_TRUE(line.match(text).hasMatch()) << library << " in\n" << text.toStdString();
    }
    // The versions the program runs with.
    EXPECT_TRUE(text.contains(QStringLiteral("\nQt %1\n").arg(QLatin1String(qVersion()))));
    // sqlite3_libversion() and qVersion() ask the libraries loaded at run time, so a version taken
    // from the headers at build time would fail here if the two differ.
    EXPECT_TRUE(text.contains(QStringLiteral("\nSQLite %1\n").arg(QLatin1String(sqlite3_libversion()))));
}

TEST_F(WindowMenuTest, TheOptionBoxesSayWhatTheyDo)
{
    Form1& w = startActive();
    EXPECT_EQ(
        w.chkGenre->toolTip(),
        QStringLiteral("Puts each song under a folder named after its genre, above the artist and album folders"));
    EXPECT_EQ(w.chkWriteTags->toolTip(), QStringLiteral("Writes the iPod's song information and covers into the "
                                                        "copied files. The iPod itself is never changed."));
    // Unlike the two tips above, this one is checked for its key words only, so its wording may
    // change around them.
    EXPECT_TRUE(w.chkSavePlaylists->toolTip().contains(QStringLiteral("M3U8")));
    EXPECT_TRUE(w.chkSavePlaylists->toolTip().contains(QStringLiteral("\"Playlists\" folder")));
}

}  // namespace
}  // namespace quillet::test
