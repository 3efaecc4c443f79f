// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

// Without UDisks2: the kernel's mount table wakes the chooser. Real tmpfs mounts under /media
// come and go; the chooser loads the iPod that comes and empties the lists when the loaded one
// goes, without any timer.

#include "device/mount_info_watcher.h"
#include "support/chooser_parts.h"
#include "support/event_wait.h"
#include "support/mounts_under.h"
#include "support/scoped_mount.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quillet {
namespace {

TEST(MountInfoWatcher, RaisesAChangeForEveryMountAndUnmount)
{
    test::ensureCoreApplication();
    QTemporaryDir media(QStringLiteral("/media/quillet-mountinfo-XXXXXX"));
    ASSERT_TRUE(media.isValid());
    MountInfoWatcher watcher;
    ASSERT_TRUE(watcher.watching());
    int changes = 0;
    watcher.setChangeHandler([&] { ++changes; });

    const QString target = media.filePath(QStringLiteral("IPOD"));
    ASSERT_TRUE(QDir().mkpath(target));
    test::ScopedMount mount = test::ScopedMount::tmpfs(target, 1 << 20);
    ASSERT_TRUE(mount.ok()) << mount.reason().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return changes >= 1; }));

    const int before = changes;
    mount.unmount();
    EXPECT_TRUE(test::waitFor([&] { return changes > before; }));
    // It knows no devices: nothing to mount or eject.
    EXPECT_TRUE(watcher.unmountedIPods().empty());
    EXPECT_EQ(watcher.deviceAt(target), QString());
    EXPECT_TRUE(watcher.eject(QStringLiteral("sdb1")).isError());
}

TEST(MountInfoWatcher, AMissingTableIsNotWatched)
{
    MountInfoWatcher watcher(QStringLiteral("/nonexistent/mountinfo"));
    EXPECT_FALSE(watcher.watching());
}

TEST(MountTableChooser, WithoutABusTheIPodThatComesIsLoadedAndTheOneThatGoesIsEmptied)
{
    test::ensureCoreApplication();
    QTemporaryDir media(QStringLiteral("/media/quillet-mountinfo-XXXXXX"));
    ASSERT_TRUE(media.isValid());
    test::MountsUnder volumes(media.path());
    test::ChooserParts parts;
    IPodChooser chooser = parts.chooserOver(volumes);
    // No system bus here: the mount table it is.
    const std::unique_ptr<DeviceWatcher> watcher = makeDeviceWatcher(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/quillet-bus"), QStringLiteral("no-bus")));
    ASSERT_NE(dynamic_cast<MountInfoWatcher*>(watcher.get()), nullptr);
    chooser.watch(*watcher, parts.cmdEject);
    chooser.Combo1_DropDown();
    ASSERT_TRUE(parts.device.timScan.isEnabled());  // waiting, but the fake timer never ticks

    const QString root = media.filePath(QStringLiteral("IPOD"));
    ASSERT_TRUE(QDir().mkpath(root));
    std::optional<test::ScopedMount> mount(test::ScopedMount::tmpfs(root, 4 << 20));
    ASSERT_TRUE(mount->ok()) << mount->reason().toStdString();
    ASSERT_TRUE(test::writeIPodFolder(root, {test::pluggedSong(QStringLiteral("On tmpfs"))}));
    // The files came after the mount: the change that woke the chooser may have found none yet.
    chooser.timScan_Timer();
    ASSERT_EQ(chooser.LoadedEntry(), QLatin1Char('(') + root + QStringLiteral(") IPOD"));
    ASSERT_EQ(parts.window.lstSongs.count(), 2);
    EXPECT_FALSE(parts.cmdEject.isEnabled());  // no device service: nothing to eject with

    mount.reset();  // unplugged
    ASSERT_TRUE(test::waitFor([&] { return chooser.LoadedEntry().isEmpty(); }));
    for (const test::FakeCheckList* list : {&parts.window.lstArtists, &parts.window.lstAlbums, &parts.window.lstSongs})
        EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(parts.window.lblMessage.text(), kIPodRemoved);
    EXPECT_TRUE(parts.device.timScan.isEnabled());
}

}  // namespace
}  // namespace quillet
