// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "device/udisks2_watcher.h"

#include "device/udisks2_types.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace quillet {

namespace udisks2 {

// Keeps a snapshot of the drives and file systems UDisks2 reports, answers lookups from it, and
// passes mounting and ejecting to the service as blocking D-Bus calls. Bus signals and mount table
// changes both enter somethingChanged(), which queues one refresh() followed by the change
// handler. refresh() replaces m_blocks and m_drives as a whole, so a pointer into either must not
// be used after it. makeDeviceWatcher() keeps this watcher only if the constructor's first
// refresh() got an answer, and otherwise falls back to the mount table alone.
void registerTypes()
{
    qDBusRegisterMetaType<ByteArrayList>();
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ObjectMap>();
}

}  // namespace udisks2

namespace {

using namespace udisks2;

// A mount can wait for the user's password: the desktop's authentication dialog stays open
// as long as the user needs.
constexpr int kAskingTimeoutMs = 10 * 60 * 1000;

/// A path as UDisks2 sends it: bytes ending with a NUL.
QString pathOfBytes(QByteArray bytes)
{
    // The NUL would otherwise stay in the QString and make equal paths compare unequal:
    // "/media/IPOD\0" must become "/media/IPOD". Empty input stays empty.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QFile::decodeName(bytes);
}

QString cleanRoot(const QString& path)
{
    // Works on the text alone, without resolving symbolic links. Stored mount points and the roots
    // asked for both pass through here, so "/media/IPOD/" and "/media/IPOD" match.
    return QDir::cleanPath(path);
}

/// The options every method takes: the desktop may ask the user (polkit's dialog).
QVariantMap askingOptions()
{
    return {{QStringLiteral("auth.no_user_interaction"), false}};
}

}  // namespace

Error errorFromDBus(const QDBusError& error)
{
    const QString text = error.message().isEmpty() ? error.name() : error.message();
    // The name is searched for a part because UDisks2 has several refusals that share it, such as
    // NotAuthorized and NotAuthorizedDismissed.
    const bool refused =
        error.name().contains(QLatin1String("NotAuthorized")) || error.type() == QDBusError::AccessDenied;
    return Error::of(refused ? ErrorNumber::PermissionDenied : ErrorNumber::PathFileAccessError, text);
}

UDisks2Watcher::UDisks2Watcher(const QDBusConnection& bus, const QString& mountInfoPath)
    : m_bus(bus), m_mountTable(mountInfoPath)
{
    registerTypes();
    // Set before the bus check, so mount table changes are reported even when the bus is not
    // connected.
    m_mountTable.setChangeHandler([this] { somethingChanged(); });
    if (!m_bus.isConnected())
        return;
    // Connected before the first look, so that nothing between the two goes unseen.
    m_bus.connect(kService, kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                  SLOT(somethingChanged()));
    m_bus.connect(kService, kManagerPath, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(somethingChanged()));
    // Mount points change on the block devices' own objects: any path of the service.
    m_bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(somethingChanged()));
    // Runs directly rather than through somethingChanged(), so the first look does not call the
    // change handler.
    m_answered = refresh();
}

void UDisks2Watcher::setChangeHandler(ChangeHandler onChange)
{
    m_onChange = std::move(onChange);
}

void UDisks2Watcher::somethingChanged()
{
    // A queued pass reads the complete state when it runs, so further signals before then add
    // nothing: five signals from one unplug cause one refresh.
    if (m_changePending)
        return;
    m_changePending = true;
    // With this watcher as the context object, Qt drops the queued call if the watcher is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work starts, so a change signalled during refresh() or the
            // handler queues another pass instead of being lost.
            m_changePending = false;
            refresh();
            if (m_onChange)
                m_onChange();
        },
        Qt::QueuedConnection);
}

bool UDisks2Watcher::refresh()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kManagerPath, kObjectManager, QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block);
    // A failed call empties the snapshot, so devices from an earlier answer are not offered once
    // the service has stopped answering.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_blocks.clear();
        m_drives.clear();
        return false;
    }
    const ObjectMap objects = qdbus_cast<ObjectMap>(reply.arguments().constFirst());
    m_blocks.clear();
    m_drives.clear();
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const InterfaceMap& interfaces = object.value();
        if (interfaces.contains(kDrive)) {
            const QVariantMap& p = interfaces.value(kDrive);
            Drive drive;
            drive.removable = p.value(QStringLiteral("Removable")).toBool();
            drive.mediaRemovable = p.value(QStringLiteral("MediaRemovable")).toBool();
            drive.connectionBus = p.value(QStringLiteral("ConnectionBus")).toString();
            drive.vendor = p.value(QStringLiteral("Vendor")).toString();
            drive.model = p.value(QStringLiteral("Model")).toString();
            drive.canPowerOff = p.value(QStringLiteral("CanPowerOff")).toBool();
            m_drives.insert(object.key().path(), drive);
        }
        // Both interfaces are required: a block device without a file system, such as a whole disk
        // holding only a partition table, has nothing to mount.
        if (interfaces.contains(kBlock) && interfaces.contains(kFilesystem)) {
            const QVariantMap& p = interfaces.value(kBlock);
            Block block;
            block.path = object.key().path();
            block.idType = p.value(QStringLiteral("IdType")).toString();
            block.label = p.value(QStringLiteral("IdLabel")).toString();
            block.deviceNode = pathOfBytes(qdbus_cast<QByteArray>(p.value(QStringLiteral("Device"))));
            // For a block without a drive this is "/", which finds no entry in m_drives, so
            // looksLikeIPod() gets a null drive and says no.
            block.drive = qdbus_cast<QDBusObjectPath>(p.value(QStringLiteral("Drive"))).path();
            const ByteArrayList points =
                qdbus_cast<ByteArrayList>(interfaces.value(kFilesystem).value(QStringLiteral("MountPoints")));
            for (const QByteArray& point : points)
                block.mountPoints << cleanRoot(pathOfBytes(point));
            m_blocks.push_back(block);
        }
    }
    // The map is ordered by object path already; the chooser's order follows it.
    return true;
}

// The pointer leads into m_blocks and is valid only until the next refresh(); null means the
// snapshot has no such path.
const UDisks2Watcher::Block* UDisks2Watcher::block(const QString& path) const
{
    for (const Block& b : m_blocks)
        if (b.path == path)
            return &b;
    return nullptr;
}

bool UDisks2Watcher::looksLikeIPod(const Block& block, const Drive* drive)
{
    if (block.idType != QLatin1String("vfat") && block.idType != QLatin1String("hfsplus"))
        return false;
    if (!drive)
        return false;
    // One of the three signs is enough: a USB drive with both flags false still passes.
    if (!drive->removable && !drive->mediaRemovable && drive->connectionBus != QLatin1String("usb"))
        return false;
    return drive->vendor.contains(QLatin1String("Apple"), Qt::CaseInsensitive)
           || drive->model.contains(QLatin1String("iPod"), Qt::CaseInsensitive);
}

std::vector<UnmountedIPod> UDisks2Watcher::unmountedIPods()
{
    std::vector<UnmountedIPod> result;
    for (const Block& b : m_blocks) {
        if (!b.mountPoints.isEmpty())
            continue;
        const auto drive = m_drives.constFind(b.drive);
        if (!looksLikeIPod(b, drive == m_drives.cend() ? nullptr : &*drive))
            continue;
        const QString name = QFileInfo(b.deviceNode).fileName();
        // The first name that is not empty wins: without a label, "/dev/sdb2" is shown as "sdb2",
        // and without a node the object path stands in.
        result.push_back(UnmountedIPod{b.path, !b.label.isEmpty() ? b.label : !name.isEmpty() ? name : b.path});
    }
    return result;
}

QString UDisks2Watcher::deviceAt(const QString& root)
{
    // Answered from the snapshot, so a mount is found only after a refresh() has seen it.
    const QString clean = cleanRoot(root);
    for (const Block& b : m_blocks)
        if (b.mountPoints.contains(clean))
            return b.path;
    return {};
}

MountResult UDisks2Watcher::mount(const QString& device)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, device, kFilesystem, QStringLiteral("Mount"));
    call << askingOptions();
    // Blocks the calling thread until the service replies or the ten minutes (600000 ms) run out.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kAskingTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QString(), errorFromDBus(QDBusError(reply))};
    refresh();  // the chooser asks for the new mount point's device at once
    const QString root = reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
    return {cleanRoot(root), Error{}};
}

Error UDisks2Watcher::eject(const QString& device)
{
    const Block* b = block(device);
    if (!b)
        return Error::of(ErrorNumber::FileNotFound,
                         QCoreApplication::translate("DeviceWatcher", "The iPod is no longer connected."));
    // Copied so that nothing after the D-Bus calls depends on b, which a refresh() would leave
    // dangling.
    const QString drivePath = b->drive;

    QDBusMessage unmount = QDBusMessage::createMethodCall(kService, device, kFilesystem, QStringLiteral("Unmount"));
    unmount << askingOptions();
    const QDBusMessage unmounted = m_bus.call(unmount, QDBus::Block, kAskingTimeoutMs);
    // A failed unmount ends the eject here, so a drive whose file system is still in use is not
    // powered off.
    if (unmounted.type() != QDBusMessage::ReplyMessage)
        return errorFromDBus(QDBusError(unmounted));

    const auto drive = m_drives.constFind(drivePath);
    // Where the drive is unknown or cannot power off, the unmount alone counts as a successful
    // eject.
    if (drive != m_drives.cend() && drive->canPowerOff) {
        QDBusMessage powerOff = QDBusMessage::createMethodCall(kService, drivePath, kDrive, QStringLiteral("PowerOff"));
        powerOff << askingOptions();
        const QDBusMessage done = m_bus.call(powerOff, QDBus::Block, kAskingTimeoutMs);
        if (done.type() != QDBusMessage::ReplyMessage) {
            // The unmount has already succeeded, so the snapshot must drop the old mount point
            // even though an error is returned.
            refresh();
            return errorFromDBus(QDBusError(done));
        }
    }
    refresh();
    return {};
}

std::unique_ptr<DeviceWatcher> makeDeviceWatcher(const QDBusConnection& bus, const QString& mountInfoPath)
{
    if (bus.isConnected()) {
        auto udisks = std::make_unique<UDisks2Watcher>(bus, mountInfoPath);
        // Without an answer the new watcher is destroyed at the end of this block, and its signal
        // connections go with it.
        if (udisks->answered())
            return udisks;
    }
    return std::make_unique<MountInfoWatcher>(mountInfoPath);
}

}  // namespace quillet
