// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The Linux volume source: the mount table and sysfs read from prepared files, then the real
// mounts of this machine with tmpfs volumes mounted for the test (root is needed to mount).

#include "device/system_volume_source.h"

#include "support/itunesdb_writer.h"
#include "support/media_mount.h"
#include "support/scoped_mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet {
namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList roots(const std::vector<Volume>& volumes)
{
    QStringList result;
    for (const Volume& v : volumes)
        result << v.root;
    return result;
}

const Volume* findRoot(const std::vector<Volume>& volumes, const QString& root)
{
    const auto it = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.root == root; });
    return it == volumes.end() ? nullptr : &*it;
}

TEST(MountInfo, ParsesMountPointsDevicesAndTypes)
{
    const QByteArray text =
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "36 28 8:17 / /media/alice/MY\\040IPOD rw,nosuid shared:7 master:1 - vfat /dev/sdb1 rw,fmask=0022\n"
        "37 28 0:45 /sub /run/media/bob/back\\134slash rw - tmpfs tmpfs rw\n"
        "garbage without a separator\n"
        "38 28 8:33 / relative rw - ext4 /dev/sdc1 rw\n"
        "39 28 8:49 / /mnt/cut rw -\n"
        "\n";
    const std::vector<MountInfoEntry> entries = parseMountInfo(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(entries[0].deviceId, QStringLiteral("254:0"));
    EXPECT_EQ(entries[0].fsType, QStringLiteral("ext4"));
    EXPECT_EQ(entries[1].mountPoint, QStringLiteral("/media/alice/MY IPOD"));
    EXPECT_EQ(entries[1].deviceId, QStringLiteral("8:17"));
    EXPECT_EQ(entries[1].fsType, QStringLiteral("vfat"));
    EXPECT_EQ(entries[2].mountPoint, QStringLiteral("/run/media/bob/back\\slash"));
    EXPECT_EQ(entries[2].fsType, QStringLiteral("tmpfs"));
}

/// A sysfs tree as the kernel lays it out: the device tree under devices/ and the
/// major:minor links under dev/block/.
class FakeSysfs : public ::testing::Test {
  protected:
    QTemporaryDir sys;

    /// Adds the block device `path` (under devices/) as `id`; a partition gets a
    /// "partition" file, a disk its "removable" flag.
    void addDisk(const QString& id, const QString& path, const char* removable)
    {
        ASSERT_TRUE(
            writeFile(sys.filePath(QStringLiteral("devices/") + path + QStringLiteral("/removable")), removable));
        link(id, path);
    }
    void addPartition(const QString& id, const QString& path)
    {
        ASSERT_TRUE(writeFile(sys.filePath(QStringLiteral("devices/") + path + QStringLiteral("/partition")), "1\n"));
        link(id, path);
    }
    void link(const QString& id, const QString& path)
    {
        ASSERT_TRUE(QDir().mkpath(sys.filePath(QStringLiteral("dev/block"))));
        ASSERT_TRUE(
            QFile::link(QStringLiteral("../../devices/") + path, sys.filePath(QStringLiteral("dev/block/") + id)));
    }

    void SetUp() override
    {
        ASSERT_TRUE(sys.isValid());
        const QString usb =
            QStringLiteral("pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb");
        addDisk(QStringLiteral("8:16"), usb, "0\n");  // a card reader that calls itself fixed
        addPartition(QStringLiteral("8:17"), usb + QStringLiteral("/sdb1"));
        const QString sata = QStringLiteral("pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block/sda");
        addDisk(QStringLiteral("8:0"), sata, "0\n");
        addPartition(QStringLiteral("8:1"), sata + QStringLiteral("/sda1"));
        const QString flagged = QStringLiteral("pci0000:00/0000:00:1f.2/ata2/host1/target1:0:0/1:0:0:0/block/sdd");
        addDisk(QStringLiteral("8:48"), flagged, "1\n");
        addPartition(QStringLiteral("8:49"), flagged + QStringLiteral("/sdd1"));
        addDisk(QStringLiteral("179:0"), QStringLiteral("platform/mmc0/mmc0:0001/block/mmcblk0"), "1\n");
    }
};

TEST_F(FakeSysfs, RemovableWhenOnTheUsbBusOrFlaggedRemovable)
{
    struct Case {
        const char* id;
        bool expected;
    };
    const Case cases[] = {
        {"8:17", true},                   // partition of a USB disk whose flag says fixed
        {"8:16", true},                   // the USB disk itself
        {"8:1", false},                   // partition of a SATA disk
        {"8:0", false},  {"8:49", true},  // partition of a disk flagged removable
        {"179:0", true},                  // whole disk flagged removable, no partitions
        {"0:45", false},                  // tmpfs, fuse: no block device
        {"", false},     {"../../devices", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRemovableBlockDevice(QString::fromLatin1(c.id), sys.path()), c.expected) << c.id;
}

TEST_F(FakeSysfs, MountedVolumesByRootThenNamedFolders)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString backup = folders.filePath(QStringLiteral("iPod backup"));
    ASSERT_TRUE(QDir().mkpath(backup));
    const QByteArray table = "28 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             "36 28 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
                             "37 28 0:45 / /media/alice/MY\\040IPOD rw - tmpfs tmpfs rw\n"
                             "38 28 8:1 / /mnt/over rw - ext4 /dev/sda1 rw\n"
                             "39 38 8:49 / /mnt/over rw - vfat /dev/sdd1 rw\n";  // mounted over the previous one
    ASSERT_TRUE(writeFile(folders.filePath(QStringLiteral("mountinfo")), table));

    SystemVolumeSource source({backup, QStringLiteral("/mnt/usb/"), QString(), backup + QStringLiteral("/.")},
                              folders.filePath(QStringLiteral("mountinfo")), sys.path());
    const std::vector<Volume> volumes = source.volumes();

    // The mounts by root path, whatever order they were mounted in; the named folder that is no
    // mount last.
    EXPECT_EQ(roots(volumes), QStringList({"/", "/media/alice/MY IPOD", "/mnt/over", "/mnt/usb", backup}));
    ASSERT_EQ(volumes.size(), 5u);
    EXPECT_FALSE(volumes[0].removable);
    EXPECT_FALSE(volumes[0].named);
    EXPECT_TRUE(volumes[3].removable);
    EXPECT_TRUE(volumes[3].named);  // named too, and listed once, where it is mounted
    EXPECT_FALSE(volumes[1].removable);
    EXPECT_TRUE(isIPodCandidate(volumes[1]));
    EXPECT_TRUE(volumes[2].removable);  // the later mount is the one seen there
    EXPECT_TRUE(volumes[4].named);
    EXPECT_FALSE(volumes[4].removable);
    // No file-system label behind these: the root's last folder name.
    EXPECT_EQ(volumes[3].label, QStringLiteral("usb"));
    EXPECT_EQ(volumes[1].label, QStringLiteral("MY IPOD"));
    EXPECT_EQ(volumes[4].label, QStringLiteral("iPod backup"));
}

/// The real mount table. Mounting needs root; without it the test is skipped.
class RealMounts : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
};

TEST_F(RealMounts, AFixedMountIsSkippedANamedFolderComesLast)
{
    const QString mountPoint = dir.filePath(QStringLiteral("fixed"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    test::ScopedMount mount = test::ScopedMount::tmpfs(mountPoint, 4 << 20);
    if (!mount.ok())
        GTEST_SKIP() << qPrintable(mount.reason());
    ASSERT_TRUE(test::writeOneSongIPod(mountPoint));
    const QString named = dir.filePath(QStringLiteral("Named iPod"));
    ASSERT_TRUE(test::writeOneSongIPod(named));

    SystemVolumeSource source({named});
    const std::vector<Volume> volumes = source.volumes();
    const Volume* fixed = findRoot(volumes, mountPoint);
    ASSERT_NE(fixed, nullptr) << "the tmpfs is not in the mount table";
    EXPECT_FALSE(fixed->removable);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back().root, named);

    const std::vector<IPodEntry> found = findIPods(source);
    for (const IPodEntry& entry : found)
        EXPECT_NE(entry.root, mountPoint);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back().root, named);
    EXPECT_EQ(found.back().text, QLatin1Char('(') + named + QStringLiteral(") Named iPod"));
}

TEST_F(RealMounts, AVolumeUnderMediaIsListedBeforeTheNamedFolders)
{
    test::MediaMount mount;
    if (!mount.ok())
        GTEST_SKIP() << qPrintable(mount.reason());
    const QString name = mount.name();
    const QString mountPoint = mount.mountPoint();
    const QString named = dir.filePath(QStringLiteral("named"));
    ASSERT_TRUE(test::writeOneSongIPod(named));

    // Without a track database it is not listed, with one it is.
    SystemVolumeSource source({named});
    std::vector<IPodEntry> found = findIPods(source);
    for (const IPodEntry& entry : found)
        EXPECT_NE(entry.root, mountPoint);

    ASSERT_TRUE(test::writeOneSongIPod(mountPoint));
    found = findIPods(source);
    const auto media =
        std::find_if(found.begin(), found.end(), [&](const IPodEntry& e) { return e.root == mountPoint; });
    ASSERT_NE(media, found.end());
    EXPECT_EQ(media->text, QStringLiteral("(") + mountPoint + QStringLiteral(") ") + name);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found.back().root, named);
    EXPECT_LT(media - found.begin(), static_cast<std::ptrdiff_t>(found.size()) - 1);

    // Unplugged: gone at the next scan.
    mount.unmount();
    found = findIPods(source);
    for (const IPodEntry& entry : found)
        EXPECT_NE(entry.root, mountPoint);
}

TEST_F(RealMounts, IPodsAreListedByRootNotByMountOrder)
{
    const bool hadMedia = QFileInfo::exists(QStringLiteral("/media"));
    const QString stem = QStringLiteral("/media/quillet-order-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // Mounted in the order b, c, a: listed a, b, c, then the named folder.
    const QStringList mountOrder = {stem + QStringLiteral("-b"), stem + QStringLiteral("-c"),
                                    stem + QStringLiteral("-a")};
    struct Cleanup {
        QStringList paths;
        bool removeMedia;
        ~Cleanup()
        {
            for (const QString& path : paths)
                QDir().rmdir(path);
            if (removeMedia)
                QDir().rmdir(QStringLiteral("/media"));
        }
    } cleanup{mountOrder, !hadMedia};
    std::vector<test::ScopedMount> mounts;
    for (const QString& mountPoint : mountOrder) {
        if (!QDir().mkpath(mountPoint))
            GTEST_SKIP() << "cannot create " << qPrintable(mountPoint);
        mounts.push_back(test::ScopedMount::tmpfs(mountPoint, 4 << 20));
        if (!mounts.back().ok())
            GTEST_SKIP() << qPrintable(mounts.back().reason());
        ASSERT_TRUE(test::writeOneSongIPod(mountPoint));
    }
    const QString named = dir.filePath(QStringLiteral("named"));
    ASSERT_TRUE(test::writeOneSongIPod(named));

    SystemVolumeSource source({named});
    QStringList found;
    for (const IPodEntry& entry : findIPods(source))
        if (entry.root.startsWith(stem) || entry.root == named)
            found << entry.root;
    EXPECT_EQ(found, QStringList({stem + QStringLiteral("-a"), stem + QStringLiteral("-b"), stem + QStringLiteral("-c"),
                                  named}));
}

}  // namespace
}  // namespace quillet
