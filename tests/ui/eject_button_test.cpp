// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// The Eject button beside the chooser: its place in the layout arithmetic, and in the real
// window its enabling and what a click does, over a fake device watcher.

#include "device/ipod_chooser.h"
#include "support/fake_device_watcher.h"
#include "ui/form_layout.h"
#include "ui/window_menu_bar.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks the Eject button first as plain rectangle arithmetic and then in the real window. The
// window tests plug in a small iPod, tell the fake watcher which device is mounted there, and
// start the window with that watcher attached. A click or the menu item then has to arrive at the
// watcher as an eject call, and the result is read from the lists, the chooser, the status line
// and the recorded message boxes. The device must be made known before the window starts, as the
// tests expect the button to be enabled right after the start.
TEST(EjectLayout, BesideTheChooserAndNeverOverTheSearchLabel)
{
    struct Case {
        QRect chooser;
        QRect lblSearch;
        QRect expected;
    };
    // The chooser ends at 104 + 340 = 444 and the button starts 6 px further, at 450. With the
    // label at 500 the button has to end at 494, which leaves 44 px; with the label at 440 nothing
    // is left.
    const Case cases[] = {
        // The design: room for the whole button.
        {QRect(104, 8, 340, 26), QRect(522, 12, 52, 20), QRect(450, 8, layout::kEjectWidth, 26)},
        // A search row further right changes nothing.
        {QRect(104, 8, 340, 26), QRect(900, 12, 52, 20), QRect(450, 8, layout::kEjectWidth, 26)},
        // Too close: the button ends a gap before the label.
        {QRect(104, 8, 340, 26), QRect(500, 12, 52, 20), QRect(450, 8, 44, 26)},
        // No room at all: no width rather than an overlap.
        {QRect(104, 8, 340, 26), QRect(440, 12, 52, 20), QRect(450, 8, 0, 26)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::ejectBesideChooser(c.chooser, c.lblSearch), c.expected) << c.lblSearch.x();
}

class EjectWindowTest : public test::WindowTest {
  protected:
    // Attaches the watcher through the hook of start(). A test that calls start() directly runs
    // without a device service.
    Form1& startWatched()
    {
        return start([this](Form1& w) { w.watchDevices(watcher); });
    }

    // Built over the fixture's own volumes, so a test can take one away there and then report the
    // change through the watcher.
    test::FakeDeviceWatcher watcher{volumes};
};

TEST_F(EjectWindowTest, StandsBesideTheChooserAndResizingLeavesItThere)
{
    plugSmallIPod();
    Form1& w = start();
    const QRect chooser = w.Picture2->geometry();
    const QRect eject = w.cmdEject->geometry();
    EXPECT_EQ(eject, layout::ejectBesideChooser(chooser, w.lblSearch->geometry()));
    EXPECT_GT(eject.width(), 0);
    EXPECT_FALSE(eject.intersects(chooser));
    EXPECT_FALSE(eject.intersects(w.lblSearch->geometry()));
    // The window only grows here, so the search label cannot come closer and the button has no
    // reason to shrink.
    w.resize(w.width() + 200, w.height() + 100);
    EXPECT_EQ(w.cmdEject->geometry(), eject);
    EXPECT_FALSE(w.cmdEject->geometry().intersects(w.lblSearch->geometry()));
    EXPECT_EQ(w.cmdEject->accessibleName(), QStringLiteral("Eject"));
    // A folder without a device service behind it has nothing to eject.
    EXPECT_FALSE(w.chooser().LoadedEntry().isEmpty());
    EXPECT_FALSE(w.cmdEject->isEnabled());
}

TEST_F(EjectWindowTest, EjectsTheLoadedIPodAndSaysItIsSafe)
{
    plugSmallIPod();
    watcher.knowMounted(ipodRoot(), QStringLiteral("sdb1"));
    Form1& w = startWatched();
    ASSERT_FALSE(w.chooser().LoadedEntry().isEmpty());
    // Makes sure there is something to clear, or the empty lists after the eject would prove
    // nothing.
    ASSERT_FALSE(rows(w.lstArtists).isEmpty());
    EXPECT_TRUE(w.cmdEject->isEnabled());

    QTest::mouseClick(w.cmdEject, Qt::LeftButton);

    // Exactly one call, for the device name given to knowMounted and not for the folder.
    EXPECT_EQ(watcher.calls, QStringList({QStringLiteral("eject sdb1")}));
    EXPECT_TRUE(rows(w.lstArtists).isEmpty());
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_EQ(w.lblMessage->text(), kSafeToUnplug);
    EXPECT_FALSE(w.cmdEject->isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(EjectWindowTest, TheFileMenuItemIsEnabledWithTheButtonAndEjectsAsItDoes)
{
    plugSmallIPod();
    watcher.knowMounted(ipodRoot(), QStringLiteral("sdb1"));
    Form1& w = startWatched();
    QAction* item = w.menus().actEject;
    ASSERT_TRUE(w.cmdEject->isEnabled());
    EXPECT_TRUE(item->isEnabled());

    // Triggers the action itself, without opening the menu, and expects the same single eject call
    // as from the button.
    item->trigger();

    EXPECT_EQ(watcher.calls, QStringList({QStringLiteral("eject sdb1")}));
    EXPECT_EQ(w.lblMessage->text(), kSafeToUnplug);
    EXPECT_FALSE(w.cmdEject->isEnabled());
    EXPECT_FALSE(item->isEnabled()) << "nothing is left to eject";
}

TEST_F(EjectWindowTest, ARefusalIsShownInTheErrorBox)
{
    plugSmallIPod();
    watcher.knowMounted(ipodRoot(), QStringLiteral("sdb1"));
    // Makes the fake watcher refuse the next eject with this error, whose text has to be shown
    // unchanged.
    watcher.refusal =
        Error::of(ErrorNumber::PathFileAccessError, QStringLiteral("Error unmounting /dev/sdb1: target is busy"));
    Form1& w = startWatched();

    QTest::mouseClick(w.cmdEject, Qt::LeftButton);

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error unmounting /dev/sdb1: target is busy"));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    // The iPod is still mounted after a refusal, so its music stays listed and the button can be
    // tried again.
    EXPECT_FALSE(rows(w.lstArtists).isEmpty());
    EXPECT_TRUE(w.cmdEject->isEnabled());
}

TEST_F(EjectWindowTest, UnpluggedIPodEmptiesTheWindow)
{
    plugSmallIPod();
    Form1& w = startWatched();
    ASSERT_FALSE(rows(w.lstArtists).isEmpty());

    // The volume goes first and the notice second, so that the window finds it gone when it looks
    // again.
    volumes.remove(ipodRoot());
    watcher.changed();

    EXPECT_TRUE(rows(w.lstArtists).isEmpty());
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_EQ(w.lblMessage->text(), kIPodRemoved);
    EXPECT_TRUE(w.timScan->isActive());
}

}  // namespace
}  // namespace quillet
