// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/device_identity.h"

#include "support/file_helpers.h"
#include "support/qt_printers.h"
#include "support/scoped_mount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quillet {
namespace {

// Runs fireWireGuid, deviceIdentity and fileSystemUuid on a made-up iPod folder inside a temporary
// directory. device() puts a file into the iPod's Device folder, and the tests check which source
// the identity comes from: the GUID in SysInfo, else the one in SysInfoExtended, and the root's
// path when there is neither a GUID nor a UUID. SetUp does not make the "ipod" folder, so a test
// that needs it before writing a file into it has to create it.
class DeviceIdentityTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString root() const { return m_dir.path() + QStringLiteral("/ipod"); }
    void device(const char* name, const QByteArray& content)
    {
        test::writeFile(root() + QStringLiteral("/iPod_Control/Device/") + QLatin1String(name), content);
    }

    QTemporaryDir m_dir;
};

// The GUID key stands twice: first inside the nested VolumeFormat dict, with only F digits, then
// at the top level. A reader that took the first FireWireGUID it met, whatever its depth, would
// return the wrong one.
const QByteArray kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>BuildID</key>
	<string>0x12345678</string>
	<key>VolumeFormat</key>
	<dict>
		<key>FireWireGUID</key>
		<string>FFFFFFFFFFFFFFFF</string>
	</dict>
	<key>FireWireGUID</key>
	<string>000a27001d2a3b4c</string>
	<key>SerialNumber</key>
	<string>8K1234ABCDE</string>
</dict>
</plist>
)";

TEST_F(DeviceIdentityTest, TheFireWireGuidOfEitherDeviceFile)
{
    struct Case {
        const char* what;
        const char* file;
        QByteArray content;
        const char* guid;  // "" for none
    };
    // A GUID comes back without its 0x and in upper case: 000a27001d2a3b4c becomes
    // 000A27001D2A3B4C. The damaged plist is cut just before the top-level value, so the nested
    // GUID is still whole in it, and yet none may be found.
    const Case cases[] = {
        {"SysInfo", "SysInfo", "BoardHwName: iPod Q98\nFirewireGuid: 0x000A2700139F0C12\nModelNumStr: xA623\n",
         "000A2700139F0C12"},
        {"SysInfo, lower case", "SysInfo", "firewireguid:   0x000a2700139f0c13\r\n", "000A2700139F0C13"},
        {"SysInfoExtended", "SysInfoExtended", kPlist, "000A27001D2A3B4C"},
        {"SysInfo without it", "SysInfo", "ModelNumStr: xA623\n", ""},
        {"SysInfo with a zero GUID", "SysInfo", "FirewireGuid: 0x0000000000000000\n", ""},
        {"SysInfo with a damaged one", "SysInfo", "FirewireGuid: 0x00ZZ\n", ""},
        {"a damaged plist", "SysInfoExtended", kPlist.left(kPlist.indexOf("000a27")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A SysInfo left by an earlier row would answer in place of this row's SysInfoExtended.
        QDir(root()).removeRecursively();
        device(c.file, c.content);
        EXPECT_EQ(fireWireGuid(root()), QLatin1String(c.guid));
        // Without a GUID the identity depends on the file system that holds the temporary
        // directory, so only rows with a GUID can state it.
        if (*c.guid) {
            EXPECT_EQ(deviceIdentity(root()), QStringLiteral("guid:") + QLatin1String(c.guid));
        }
    }
}

TEST_F(DeviceIdentityTest, SysInfoIsFoundInAnyLetterCaseAndWinsOverTheExtendedFile)
{
    test::writeFile(root() + QStringLiteral("/IPOD_CONTROL/DEVICE/SYSINFO"), "FirewireGuid: 0x000A2700139F0C12\n");
    test::writeFile(root() + QStringLiteral("/IPOD_CONTROL/DEVICE/SysInfoExtended"), kPlist);
    EXPECT_EQ(deviceIdentity(root()), QStringLiteral("guid:000A2700139F0C12"));
    QFile::remove(root() + QStringLiteral("/IPOD_CONTROL/DEVICE/SYSINFO"));
    EXPECT_EQ(deviceIdentity(root()), QStringLiteral("guid:000A27001D2A3B4C"));
}

TEST_F(DeviceIdentityTest, TheFileSystemUuidIsTheDeviceLinkOfTheRootsDevice)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(root()).constData(), &info), 0);
    // A folder laid out as udev lays out /dev/disk/by-uuid: links to device nodes, one of which
    // is the device the root lies on.
    const QString byUuid = m_dir.path() + QStringLiteral("/by-uuid");
    const QString nodes = m_dir.path() + QStringLiteral("/nodes");
    ASSERT_TRUE(QDir().mkpath(byUuid));
    ASSERT_TRUE(QDir().mkpath(nodes));
    const auto node = [&](const char* uuid, dev_t device) {
        const QByteArray path = QFile::encodeName(nodes + QLatin1Char('/') + QLatin1String(uuid));
        const QByteArray link = QFile::encodeName(byUuid + QLatin1Char('/') + QLatin1String(uuid));
        return ::mknod(path.constData(), S_IFBLK | 0600, device) == 0
               && ::symlink(path.constData(), link.constData()) == 0;
    };
    // The first link leads to a device with another major number, a decoy that must not be taken
    // for the root's. Making block device nodes takes a privilege that the test may lack.
    if (!node("5678-EF01", ::makedev(::major(info.st_dev) + 1, ::minor(info.st_dev)))
        || !node("1234-ABCD", info.st_dev))
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_EQ(fileSystemUuid(root(), byUuid), QStringLiteral("1234-ABCD"));
    EXPECT_EQ(fileSystemUuid(root(), m_dir.path() + QStringLiteral("/missing")), QString());
    // Only the decoy is left now, and it must not be given back for want of a better one.
    QFile::remove(byUuid + QStringLiteral("/1234-ABCD"));
    EXPECT_EQ(fileSystemUuid(root(), byUuid), QString());
}

TEST_F(DeviceIdentityTest, WithoutGuidOrUuidTheRootPathIsTheIdentity)
{
    // A tmpfs has no UUID and no device link.
    ASSERT_TRUE(QDir().mkpath(root()));
    test::ScopedMount mount = test::ScopedMount::tmpfs(root(), 1 << 20);
    if (!mount.ok())
        GTEST_SKIP() << mount.reason().toStdString();
    // Written after the mount, so that it lies on the tmpfs and is not hidden beneath it.
    device("SysInfo", "ModelNumStr: xA623\n");
    EXPECT_EQ(deviceIdentity(root()), QStringLiteral("path:") + root());
    // The same folder named by a detour must keep its identity, so ".." has to be resolved before
    // the path is used.
    EXPECT_EQ(deviceIdentity(root() + QStringLiteral("/iPod_Control/..")), QStringLiteral("path:") + root());
}

}  // namespace
}  // namespace quillet
