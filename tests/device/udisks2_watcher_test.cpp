// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// Devices through UDisks2: the iPod chooser and the UDisks2 watcher on a private D-Bus bus, with
// a stand-in UDisks2 service that really binds and unmounts the iPods' folders under /media, so
// that the real mount table tells the same story.

#include "device/mount_info_watcher.h"
#include "device/udisks2_watcher.h"
#include "support/chooser_parts.h"
#include "support/event_wait.h"
#include "support/fake_udisks2.h"
#include "support/mounts_under.h"
#include "support/private_dbus.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace quillet {
namespace {

using Device = test::FakeUDisks2::Device;

bool inMountTable(const QString& root)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    for (const MountInfoEntry& entry : parseMountInfo(table.readAll()))
        if (entry.mountPoint == root)
            return true;
    return false;
}

/// A connection of its own to `address`, named after the test that made it.
QDBusConnection connectionTo(const QString& address)
{
    // Qt keeps bus connections by name, and connectToBus() with a name already in use hands back
    // the existing connection. The counter gives each call a fresh name: udisks2-watcher-test-1,
    // then -2, and so on.
    static int made = 0;
    return QDBusConnection::connectToBus(address, QStringLiteral("udisks2-watcher-test-%1").arg(++made));
}

// Three situations in turn: no bus, a bus without the service, and the same bus with it. The order
// matters, because the second watcher has to be made before the service joins the bus that the two
// cases share.
TEST(DeviceWatcherChoice, UDisks2WhereItAnswersTheMountTableOtherwise)
{
    test::ensureCoreApplication();
    // No bus at all, as in CI or on a minimal system.
    const QDBusConnection none = connectionTo(QStringLiteral("unix:path=/nonexistent/quillet-bus"));
    ASSERT_FALSE(none.isConnected());
    const std::unique_ptr<DeviceWatcher> withoutBus = makeDeviceWatcher(none);
    EXPECT_NE(dynamic_cast<MountInfoWatcher*>(withoutBus.get()), nullptr);

    test::PrivateDBus bus;
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    // A bus without UDisks2.
    const std::unique_ptr<DeviceWatcher> withoutService = makeDeviceWatcher(connectionTo(bus.address()));
    EXPECT_NE(dynamic_cast<MountInfoWatcher*>(withoutService.get()), nullptr);

    QTemporaryDir media(QStringLiteral("/media/quillet-udisks-XXXXXX"));
    ASSERT_TRUE(media.isValid());
    // The service must be up on the bus before makeDeviceWatcher() is called below, since the kind
    // of watcher returned depends on whether UDisks2 answers there.
    test::FakeUDisks2 service(bus.address(), media.path());
    ASSERT_TRUE(service.ok());
    const std::unique_ptr<DeviceWatcher> withService = makeDeviceWatcher(connectionTo(bus.address()));
    EXPECT_NE(dynamic_cast<UDisks2Watcher*>(withService.get()), nullptr);
}

// Each row gives a file system, the drive's traits and the expected verdict. A row needs a fitting
// file system, a removable or USB drive, and a vendor or model that points to Apple. The last row
// has vfat and Apple but is neither removable nor on USB, so the answer is false.
TEST(UDisks2IPodSign, FatOrHfsOnARemovableOrUsbDriveOfApple)
{
    struct Case {
        const char* idType;
        bool removable;
        const char* connectionBus;
        const char* vendor;
        const char* model;
        bool expected;
    };
    const Case cases[] = {
        {"vfat", true, "usb", "Apple", "iPod", true},   {"hfsplus", true, "usb", "Apple", "iPod", true},
        {"vfat", false, "usb", "Apple", "iPod", true},  // USB counts as removable
        {"vfat", true, "", "", "iPod Classic", true},   // the model alone says it
        {"vfat", true, "usb", "apple", "", true},       // any case of the vendor
        {"ext4", true, "usb", "Apple", "iPod", false},  // not an iPod's file system
        {"exfat", true, "usb", "Apple", "iPod", false}, {"vfat", true, "usb", "SanDisk", "Cruzer", false},  // a stick
        {"vfat", false, "sata", "Apple", "SSD", false},  // a fixed Apple disk
    };
    // Block and Drive are made anew for each row, so nothing set for one case carries over into
    // the next.
    for (const Case& c : cases) {
        UDisks2Watcher::Block block;
        block.idType = QString::fromLatin1(c.idType);
        UDisks2Watcher::Drive drive;
        drive.removable = c.removable;
        drive.connectionBus = QString::fromLatin1(c.connectionBus);
        drive.vendor = QString::fromLatin1(c.vendor);
        drive.model = QString::fromLatin1(c.model);
        EXPECT_EQ(UDisks2Watcher::looksLikeIPod(block, &drive), c.expected)
            << c.idType << " " << c.connectionBus << " " << c.vendor << " " << c.model;
    }
    // The drive is passed as a pointer because it may be unknown. The file system alone is then
    // not enough: even vfat gives false.
    UDisks2Watcher::Block block;
    block.idType = QStringLiteral("vfat");
    EXPECT_FALSE(UDisks2Watcher::looksLikeIPod(block, nullptr));  // no drive known
}

class UDisks2Test : public ::testing::Test, protected test::ChooserParts {
  protected:
    // Each part needs the one before it: the service needs the bus and folder, the watcher needs
    // the service to answer, the chooser needs the watcher. A failed ASSERT here skips the test
    // body, but TearDown() still runs, with the later pointers null.
    void SetUp() override
    {
        test::ensureCoreApplication();
        ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
        ASSERT_TRUE(media.isValid());
        ASSERT_TRUE(files.isValid());
        service = std::make_unique<test::FakeUDisks2>(bus.address(), media.path());
        ASSERT_TRUE(service->ok());
        volumes = std::make_unique<test::MountsUnder>(media.path());
        watcher = std::make_unique<UDisks2Watcher>(connectionTo(bus.address()));
        ASSERT_TRUE(watcher->answered());
        chooser.reset(new IPodChooser(chooserOver(*volumes)));
        chooser->watch(*watcher, cmdEject);
        chooser->Combo1_DropDown();  // nothing yet: the rescan waits
        // The starting point for the tests: the scan timer runs while no iPod is loaded. Loading
        // one stops it, and removing that iPod starts it again.
        ASSERT_TRUE(device.timScan.isEnabled());
    }

    // Takes the parts down in the reverse of their dependencies: the chooser before the watcher it
    // watches, the watcher before the service. The service goes while `media` and `files` still
    // exist, so its bind mounts are gone before the temporary folders are deleted.
    void TearDown() override
    {
        chooser.reset();
        watcher.reset();
        service.reset();  // unplugs what is left, unmounting it
    }

    /// An iPod's files in a folder of the test (not mounted anywhere).
    Device iPod(const QString& name, const QString& label)
    {
        const QString folder = files.filePath(name);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so cannot be used in a function that returns a Device.
        EXPECT_TRUE(QDir().mkpath(folder));
        // The song's title comes from the label, so tests can tell whose songs are shown: the
        // label IPOD gives "IPOD song".
        EXPECT_TRUE(test::writeIPodFolder(folder, {test::pluggedSong(label + QStringLiteral(" song"))}));
        Device d;
        d.name = name;
        d.label = label;
        d.folder = folder;
        return d;
    }

    // Builds the chooser's text for a mounted iPod, "(mount point) label". The mount point is
    // looked up at the time of the call, so the device must still be mounted then; tests that
    // unplug first keep the root themselves.
    QString entryOf(const QString& name, const QString& label) const
    {
        return QLatin1Char('(') + service->mountPoint(name) + QStringLiteral(") ") + label;
    }

    /// Plugs a mounted iPod in and waits until the chooser has loaded it.
    void plugMountedAndWaitForLoad(const Device& d)
    {
        service->plug(d, true);
        ASSERT_FALSE(service->mountPoint(d.name).isEmpty());
        ASSERT_TRUE(test::waitFor([&] { return !chooser->LoadedEntry().isEmpty(); }));
        ASSERT_EQ(chooser->LoadedEntry(), entryOf(d.name, d.label));
    }

    // Checks at once, without waiting, so the caller must first have waited for the removal or
    // have made a call that empties the lists before it returns.
    void expectEmptied()
    {
        EXPECT_EQ(chooser->LoadedEntry(), QString());
        for (const test::FakeCheckList* list : {&window.lstArtists, &window.lstAlbums, &window.lstSongs})
            EXPECT_EQ(list->count(), 0);
    }

    // Members are destroyed in reverse order, so the bus, declared first, outlives everything
    // connected to it.
    test::PrivateDBus bus;
    QTemporaryDir media{QStringLiteral("/media/quillet-udisks-XXXXXX")};
    QTemporaryDir files;
    std::unique_ptr<test::FakeUDisks2> service;
    std::unique_ptr<test::MountsUnder> volumes;
    std::unique_ptr<UDisks2Watcher> watcher;
    std::unique_ptr<IPodChooser> chooser;
};

TEST_F(UDisks2Test, PluggedIPodIsLoadedAndUnpluggingItEmptiesTheLists)
{
    const Device d = iPod(QStringLiteral("sdb1"), QStringLiteral("IPOD"));
    plugMountedAndWaitForLoad(d);
    // Row 1, not 0, holds the song: an iPod with one song gives a list of two rows.
    EXPECT_EQ(window.lstSongs.texts().value(1), QStringLiteral("IPOD song"));
    EXPECT_TRUE(cmdEject.isEnabled());
    EXPECT_FALSE(device.timScan.isEnabled());

    service->unplug(d.name);
    ASSERT_TRUE(test::waitFor([&] { return chooser->LoadedEntry().isEmpty(); }));
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kIPodRemoved);
    EXPECT_TRUE(device.timScan.isEnabled());
    EXPECT_FALSE(cmdEject.isEnabled());
}

TEST_F(UDisks2Test, SecondIPodIsListedAsItComes)
{
    const Device first = iPod(QStringLiteral("sdb1"), QStringLiteral("FIRST"));
    plugMountedAndWaitForLoad(first);
    const Device second = iPod(QStringLiteral("sdc1"), QStringLiteral("SECOND"));
    // Not plugMountedAndWaitForLoad(): with the first iPod loaded its wait would end at once, and
    // it would then expect the second one to be the loaded entry.
    service->plug(second, true);
    ASSERT_TRUE(test::waitFor([&] { return device.Combo1.count() == 2; }));
    EXPECT_EQ(device.Combo1.texts(),
              QStringList({entryOf(first.name, first.label), entryOf(second.name, second.label)}));
    EXPECT_EQ(chooser->LoadedEntry(), entryOf(first.name, first.label));
}

TEST_F(UDisks2Test, UnpluggedDuringARunEmptiesTheListsWhenTheRunEnds)
{
    const Device d = iPod(QStringLiteral("sdb1"), QStringLiteral("IPOD"));
    plugMountedAndWaitForLoad(d);
    // Taken before the unplug, because the root is needed afterwards to ask the watcher about the
    // device and to build the entry that should still be shown.
    const QString root = service->mountPoint(d.name);
    chooser->setRunGoingOn(true);

    service->unplug(d.name);
    // The watcher has taken the news in once it no longer knows the device.
    ASSERT_TRUE(test::waitFor([&] { return watcher->deviceAt(root).isEmpty(); }));
    EXPECT_EQ(chooser->LoadedEntry(), QLatin1Char('(') + root + QStringLiteral(") IPOD"));
    // The removal is held back during the run: the entry and both rows stay, although the watcher
    // has already dropped the device.
    EXPECT_EQ(window.lstSongs.count(), 2);

    // Ending the run applies the held-back removal within this call, so the checks follow without
    // a wait.
    chooser->setRunGoingOn(false);
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kIPodRemoved);
}

TEST_F(UDisks2Test, UnmountedIPodIsOfferedAndMountedWhenChosen)
{
    service->plug(iPod(QStringLiteral("sdb1"), QStringLiteral("CLASSIC")), false);
    // Neither a stick nor an Apple disk of another file system is offered.
    Device stick = iPod(QStringLiteral("sdc1"), QStringLiteral("STICK"));
    stick.vendor = QStringLiteral("SanDisk");
    stick.model = QStringLiteral("Cruzer");
    service->plug(stick, false);
    Device other = iPod(QStringLiteral("sdd1"), QStringLiteral("LINUX"));
    other.fsType = QStringLiteral("ext4");
    service->plug(other, false);
    ASSERT_TRUE(test::waitFor([&] { return device.Combo1.count() > 0; }));
    EXPECT_EQ(device.Combo1.texts(), QStringList({QStringLiteral("CLASSIC (not mounted)")}));
    EXPECT_EQ(chooser->LoadedEntry(), QString());  // nothing is mounted unasked
    EXPECT_TRUE(service->calls().isEmpty());

    // Choosing the entry mounts and loads the iPod before the call returns, which is why no wait
    // follows.
    device.Combo1.userChoose(0);

    EXPECT_EQ(service->calls(), QStringList({QStringLiteral("Mount sdb1")}));
    const QString root = service->mountPoint(QStringLiteral("sdb1"));
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(inMountTable(root));
    EXPECT_EQ(chooser->LoadedEntry(), QLatin1Char('(') + root + QStringLiteral(") CLASSIC"));
    EXPECT_EQ(window.lstSongs.texts().value(1), QStringLiteral("CLASSIC song"));
    EXPECT_TRUE(cmdEject.isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(UDisks2Test, EjectUnmountsPowersOffAndSaysItIsSafe)
{
    const Device d = iPod(QStringLiteral("sdb1"), QStringLiteral("IPOD"));
    plugMountedAndWaitForLoad(d);
    const QString root = service->mountPoint(d.name);

    chooser->cmdEject_Click();

    // The order counts: the file system is unmounted before the drive loses power.
    EXPECT_EQ(service->calls(), QStringList({QStringLiteral("Unmount sdb1"), QStringLiteral("PowerOff sdb1")}));
    EXPECT_FALSE(inMountTable(root));
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kSafeToUnplug);
    EXPECT_TRUE(prompter.shown.empty());
    // The service's news of the vanished drive changes nothing more.
    ASSERT_TRUE(test::waitFor([&] { return watcher->deviceAt(root).isEmpty() && watcher->unmountedIPods().empty(); }));
    // An unplugged iPod normally brings up kIPodRemoved. After an eject, the late news of the
    // removal must not replace the message that it is safe to unplug.
    EXPECT_EQ(window.lblMessage.text(), kSafeToUnplug);
}

TEST_F(UDisks2Test, DriveThatCannotPowerOffIsOnlyUnmounted)
{
    Device d = iPod(QStringLiteral("sdb1"), QStringLiteral("IPOD"));
    d.canPowerOff = false;
    plugMountedAndWaitForLoad(d);

    chooser->cmdEject_Click();

    EXPECT_EQ(service->calls(), QStringList({QStringLiteral("Unmount sdb1")}));
    expectEmptied();
    EXPECT_EQ(window.lblMessage.text(), kSafeToUnplug);
    // Still plugged in: offered again, to be mounted when chosen.
    EXPECT_EQ(device.Combo1.texts(), QStringList({QStringLiteral("IPOD (not mounted)")}));
}

TEST_F(UDisks2Test, RefusedEjectIsShownAsTheServicesErrorAndTheIPodStays)
{
    const Device d = iPod(QStringLiteral("sdb1"), QStringLiteral("IPOD"));
    plugMountedAndWaitForLoad(d);
    // Set only after the iPod is mounted and loaded, so that the eject is what gets refused.
    service->setRefuse(true);

    chooser->cmdEject_Click();

    // ASSERT, because the lines below read shown[0], which must exist.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, test::FakeUDisks2::refusalMessage());
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompter.shown[0].title, kTitleError);
    EXPECT_TRUE(inMountTable(service->mountPoint(d.name)));
    EXPECT_EQ(chooser->LoadedEntry(), entryOf(d.name, d.label));
    EXPECT_EQ(window.lstSongs.count(), 2);
    EXPECT_TRUE(cmdEject.isEnabled());
}

TEST_F(UDisks2Test, RefusedMountIsShownAndNothingIsLoaded)
{
    service->plug(iPod(QStringLiteral("sdb1"), QStringLiteral("CLASSIC")), false);
    ASSERT_TRUE(test::waitFor([&] { return device.Combo1.count() > 0; }));
    service->setRefuse(true);

    device.Combo1.userChoose(0);

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, test::FakeUDisks2::refusalMessage());
    EXPECT_EQ(chooser->LoadedEntry(), QString());
    // The entry stays on offer after the refusal, still marked as not mounted.
    EXPECT_EQ(device.Combo1.texts(), QStringList({QStringLiteral("CLASSIC (not mounted)")}));
}

}  // namespace
}  // namespace quillet
