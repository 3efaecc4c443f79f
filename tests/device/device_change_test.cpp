// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// The iPod chooser with a device watcher: iPods that come and go while one is loaded or none is,
// changes during a copy run, devices listed unmounted and mounted on choice, and Eject with its
// refusals, over real iPod folders, fake volumes and a fake watcher.

#include "support/chooser_parts.h"
#include "support/fake_device_watcher.h"
#include "support/fake_volume_source.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Drives the chooser through the cues it reacts to: a watcher change, a timer tick, a drop-down, a
// choice in the list and the Eject click. A test writes an iPod folder, edits the fake volume
// list, gives one of these cues and then reads the recording controls. Requests to the system are
// read from watcher.calls, and a refusal is planted in the watcher before the request. SetUp
// connects watcher and chooser, which has to happen before the first cue.
class DeviceChangeTest : public ::testing::Test, protected test::ChooserParts {
  protected:
    QTemporaryDir dir;
    test::FakeVolumeSource volumes;
    // Built on volumes, as is the chooser below, so volumes has to be declared before both:
    // members are constructed in order of declaration and destroyed in reverse.
    test::FakeDeviceWatcher watcher{volumes};
    IPodChooser chooser = chooserOver(volumes);

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        chooser.watch(watcher, cmdEject);
    }

    // Creates the folder with one song but does not plug it in; it is listed only after its root
    // is added to volumes or given to the watcher. It returns a value, so failures are reported
    // with EXPECT.
    QString makeIPod(const QString& name, const QString& title)
    {
        const QString root = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(root));
        EXPECT_TRUE(test::writeIPodFolder(root, {test::pluggedSong(title)}));
        return root;
    }

    // Builds the text the chooser shows for a mounted iPod, the root in parentheses and then the
    // label, as in "(/tmp/x/ipod) IPOD".
    static QString entry(const QString& root, const QString& label)
    {
        return QLatin1Char('(') + root + QStringLiteral(") ") + label;
    }

    /// An iPod at `root` plugged in and loaded as start-up does; its device is `device` when given.
    void plugAndLoad(const QString& root, const QString& label, const QString& deviceName = QString())
    {
        volumes.add(root, label);
        // Without a device name the watcher has no device for this root, which is the case in
        // which Eject stays disabled.
        if (!deviceName.isEmpty())
            watcher.knowMounted(root, deviceName);
        // A timer tick lists the volumes and loads the first iPod, so no watcher change is
        // involved in the setup.
        chooser.timScan_Timer();
        ASSERT_EQ(chooser.LoadedEntry(), entry(root, label));
        ASSERT_EQ(window.lstSongs.count(), 2);  // the All row and the song
    }

    // Leaves the message line to the caller, because the text depends on the cause: kIPodRemoved
    // after a removal, kSafeToUnplug after an eject.
    void expectEmptied()
    {
        EXPECT_EQ(chooser.LoadedEntry(), QString());
        EXPECT_EQ(device.Combo1.shownText(), QString());
        for (const test::FakeCheckList* list : {&window.lstArtists, &window.lstAlbums, &window.lstSongs})
            EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(window.cmdCopy.isEnabled());
    }
};

TEST_F(DeviceChangeTest, LoadedIPodGoneEmptiesTheListsSaysSoAndTheRescanWaits)
{
    const QString root = makeIPod(QStringLiteral("ipod"), QStringLiteral("Song"));
    plugAndLoad(root, QStringLiteral("IPOD"));

    // Editing the list and announcing it are separate steps; the chooser hears of the removal
    // through changed().
    volumes.remove(root);
    watcher.changed();

    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kIPodRemoved);
    // The timer has to run again here, since the lists are empty and a new iPod should be loaded
    // when it comes.
    EXPECT_TRUE(device.timScan.isEnabled());
    // The rescan's ticks keep the line telling what happened until an iPod comes.
    chooser.timScan_Timer();
    EXPECT_EQ(window.lblMessage.text(), kIPodRemoved);
    // A folder with another name and label, so the loaded entry cannot be mistaken for the one
    // removed before.
    const QString again = makeIPod(QStringLiteral("again"), QStringLiteral("Other"));
    volumes.add(again, QStringLiteral("AGAIN"));
    chooser.timScan_Timer();
    EXPECT_EQ(chooser.LoadedEntry(), entry(again, QStringLiteral("AGAIN")));
    EXPECT_FALSE(device.timScan.isEnabled());
}

TEST_F(DeviceChangeTest, SecondIPodIsListedAtOnceAndTheLoadedOneStays)
{
    const QString first = makeIPod(QStringLiteral("first"), QStringLiteral("One"));
    plugAndLoad(first, QStringLiteral("FIRST"));
    // Each read of an iPod puts "Please wait..." in the status history, so an unchanged count
    // proves that the library was not read again.
    const qsizetype loads = host.statusHistory.count(QStringLiteral("Please wait..."));
    // The state before the tick is kept so that the later check needs no assumption about whether
    // songs start ticked. Row 1 is the song, below the All row.
    const bool ticked = window.lstSongs.checked(1);
    window.lstSongs.userTick(1);

    const QString second = makeIPod(QStringLiteral("second"), QStringLiteral("Two"));
    volumes.add(second, QStringLiteral("SECOND"));
    watcher.changed();

    EXPECT_EQ(device.Combo1.texts(),
              QStringList({entry(first, QStringLiteral("FIRST")), entry(second, QStringLiteral("SECOND"))}));
    EXPECT_EQ(device.Combo1.shownText(), entry(first, QStringLiteral("FIRST")));
    EXPECT_EQ(chooser.LoadedEntry(), entry(first, QStringLiteral("FIRST")));
    EXPECT_EQ(host.statusHistory.count(QStringLiteral("Please wait...")), loads);  // not read again
    EXPECT_EQ(window.lstSongs.checked(1), !ticked);                                // the tick stays as the user left it
    EXPECT_NE(window.lblMessage.text(), kIPodRemoved);
}

TEST_F(DeviceChangeTest, IPodPluggedWhileNoneIsListedIsLoadedWithoutWaitingForTheTimer)
{
    // With no volumes the rescan finds nothing and starts the timer, the state in which a plugged
    // iPod is awaited.
    chooser.Combo1_DropDown();
    ASSERT_TRUE(device.timScan.isEnabled());
    const QString root = makeIPod(QStringLiteral("ipod"), QStringLiteral("Song"));
    volumes.add(root, QStringLiteral("IPOD"));

    // No timer tick is given in this test after the iPod is added, so the load below can come only
    // from the change itself.
    watcher.changed();

    EXPECT_EQ(chooser.LoadedEntry(), entry(root, QStringLiteral("IPOD")));
    EXPECT_EQ(window.lstSongs.count(), 2);
    EXPECT_FALSE(device.timScan.isEnabled());
}

TEST_F(DeviceChangeTest, ChangeDuringARunWaitsForItsEnd)
{
    const QString root = makeIPod(QStringLiteral("ipod"), QStringLiteral("Song"));
    // The device name makes Eject available, so that its disabling during the run can be seen.
    plugAndLoad(root, QStringLiteral("IPOD"), QStringLiteral("sdb1"));
    ASSERT_TRUE(cmdEject.isEnabled());

    chooser.setRunGoingOn(true);
    EXPECT_FALSE(cmdEject.isEnabled());
    volumes.remove(root);
    // The change arrives while the run holds the lists. It must be remembered, as it is not
    // announced a second time.
    watcher.changed();
    // The run's lists and the loaded root stay while it goes on.
    EXPECT_EQ(chooser.LoadedEntry(), entry(root, QStringLiteral("IPOD")));
    EXPECT_EQ(window.lstSongs.count(), 2);

    // Ending the run applies the change that was held back, with the same result as a removal
    // outside a run.
    chooser.setRunGoingOn(false);
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kIPodRemoved);
    EXPECT_FALSE(cmdEject.isEnabled());
}

TEST_F(DeviceChangeTest, UnmountedIPodIsListedAfterTheMountedOnesAndNeverMountedUnasked)
{
    // The mount folder is never created, because nothing in this test may ask for the mount.
    watcher.addUnmounted(QStringLiteral("sdc1"), QStringLiteral("CLASSIC"), dir.filePath(QStringLiteral("unused")));
    chooser.timScan_Timer();
    EXPECT_EQ(device.Combo1.texts(), QStringList({QStringLiteral("CLASSIC (not mounted)")}));
    EXPECT_EQ(chooser.LoadedEntry(), QString());
    // The fake records mount and eject requests here, so an empty list shows that listing the
    // device did not touch it.
    EXPECT_TRUE(watcher.calls.isEmpty());
    EXPECT_FALSE(device.timScan.isEnabled());  // an iPod is listed; the user chooses it

    const QString root = makeIPod(QStringLiteral("mounted"), QStringLiteral("Song"));
    volumes.add(root, QStringLiteral("NANO"));
    chooser.Combo1_DropDown();
    // The mounted iPod comes first although the unmounted one was known earlier, and so
    // firstMountedEntry gives 0.
    EXPECT_EQ(device.Combo1.texts(),
              QStringList({entry(root, QStringLiteral("NANO")), QStringLiteral("CLASSIC (not mounted)")}));
    EXPECT_EQ(chooser.firstMountedEntry(), 0);
}

TEST_F(DeviceChangeTest, ChoosingAnUnmountedIPodMountsAndLoadsIt)
{
    const QString root = makeIPod(QStringLiteral("classic"), QStringLiteral("Mounted song"));
    watcher.addUnmounted(QStringLiteral("sdc1"), QStringLiteral("CLASSIC"), root);
    chooser.Combo1_DropDown();

    device.Combo1.userChoose(0);

    // Exactly one mount request, and no earlier one from opening the list.
    EXPECT_EQ(watcher.calls, QStringList({QStringLiteral("mount sdc1")}));
    EXPECT_EQ(chooser.LoadedEntry(), entry(root, QStringLiteral("CLASSIC")));
    // The entry changes from "CLASSIC (not mounted)" to the form with the root, which is known
    // only once the mount has succeeded.
    EXPECT_EQ(device.Combo1.shownText(), entry(root, QStringLiteral("CLASSIC")));
    EXPECT_EQ(window.lstSongs.count(), 2);
    EXPECT_TRUE(cmdEject.isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DeviceChangeTest, RefusedMountIsShownAsTheSystemsErrorAndLoadsNothing)
{
    const QString root = makeIPod(QStringLiteral("classic"), QStringLiteral("Song"));
    watcher.addUnmounted(QStringLiteral("sdc1"), QStringLiteral("CLASSIC"), root);
    // Set before the choice, so that the fake answers the mount request with this error.
    watcher.refusal = Error::of(ErrorNumber::PermissionDenied, QStringLiteral("Not authorized to perform operation"));
    chooser.Combo1_DropDown();

    device.Combo1.userChoose(0);

    // Fatal, because the lines below index the first message.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Not authorized to perform operation"));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].title, kTitleError);
    EXPECT_EQ(chooser.LoadedEntry(), QString());
    // The entry stays in its unmounted form, so the user can choose it again.
    EXPECT_EQ(device.Combo1.texts(), QStringList({QStringLiteral("CLASSIC (not mounted)")}));
    EXPECT_FALSE(cmdEject.isEnabled());
}

TEST_F(DeviceChangeTest, EjectIsOfferedOnlyForALoadedIPodTheWatcherKnows)
{
    EXPECT_FALSE(cmdEject.isEnabled());  // nothing loaded
    const QString folder = makeIPod(QStringLiteral("backup"), QStringLiteral("Song"));
    plugAndLoad(folder, QStringLiteral("backup"));  // a folder no device service knows
    EXPECT_FALSE(cmdEject.isEnabled());
    // Calls the handler directly, past the disabled button, so the handler itself has to do
    // nothing for a folder without a device.
    chooser.cmdEject_Click();
    EXPECT_TRUE(watcher.calls.isEmpty());

    const QString ipod = makeIPod(QStringLiteral("ipod"), QStringLiteral("Other"));
    volumes.add(ipod, QStringLiteral("IPOD"));
    watcher.knowMounted(ipod, QStringLiteral("sdb1"));
    chooser.Combo1_DropDown();
    // Entry 1 is the new iPod, since the backup folder was added first and holds entry 0.
    device.Combo1.userChoose(1);
    EXPECT_TRUE(cmdEject.isEnabled());
}

TEST_F(DeviceChangeTest, EjectUnmountsEmptiesTheListsAndSaysItIsSafe)
{
    const QString root = makeIPod(QStringLiteral("ipod"), QStringLiteral("Song"));
    plugAndLoad(root, QStringLiteral("IPOD"), QStringLiteral("sdb1"));

    chooser.cmdEject_Click();

    EXPECT_EQ(watcher.calls, QStringList({QStringLiteral("eject sdb1")}));
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kSafeToUnplug);
    // After an eject the chooser waits for the next iPod just as it does after a removal.
    EXPECT_TRUE(device.timScan.isEnabled());
    EXPECT_FALSE(cmdEject.isEnabled());
    // The system's own news of the unmount that follows leaves the line as it is.
    watcher.changed();
    // A change that arrives after the eject must not replace the line with kIPodRemoved.
    EXPECT_EQ(window.lblMessage.text(), kSafeToUnplug);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DeviceChangeTest, RefusedEjectIsShownAndTheIPodStaysLoaded)
{
    const QString root = makeIPod(QStringLiteral("ipod"), QStringLiteral("Song"));
    plugAndLoad(root, QStringLiteral("IPOD"), QStringLiteral("sdb1"));
    // The refusal has to be in place before the click; the text is then expected in the message
    // box word for word.
    watcher.refusal =
        Error::of(ErrorNumber::PathFileAccessError, QStringLiteral("Error unmounting /dev/sdb1: target is busy"));

    chooser.cmdEject_Click();

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error unmounting /dev/sdb1: target is busy"));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(chooser.LoadedEntry(), entry(root, QStringLiteral("IPOD")));
    EXPECT_EQ(window.lstSongs.count(), 2);
    // Nothing was unmounted, so Eject stays available for another try once the target is no longer
    // busy.
    EXPECT_TRUE(cmdEject.isEnabled());
}

}  // namespace
}  // namespace quillet
