// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/fake_udisks2.h"

#include "device/udisks2_types.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace quillet::test {

using namespace quillet::udisks2;

namespace {

// Plays the UDisks2 service on a test bus, with bind mounts of ordinary folders standing in for
// real file systems. The public class is a front for the test's thread: its methods hand work to a
// service object in a thread of its own and wait. That object keeps the device map, answers D-Bus
// calls from it and sends signals when it changes. Since the map, the call log and the flags are
// touched in that one thread, they need no lock.
QString drivePathOf(const QString& name)
{
    return QStringLiteral("/org/freedesktop/UDisks2/drives/fake_") + name;
}

// Paths travel as bytes that include the closing NUL: "/dev/sdb1" has 9 characters and becomes 10
// bytes.
QByteArray nulTerminated(const QString& path)
{
    return QFile::encodeName(path) + '\0';
}

}  // namespace

/// The service itself; every member runs in the service's thread.
class FakeUDisks2Service : public QDBusVirtualObject {
  public:
    // An empty mountPoint means not mounted; Mount and Unmount decide by it, and the MountPoints
    // property is built from it.
    struct State {
        FakeUDisks2::Device device;
        QString mountPoint;
    };

    QString connectionName;
    QString mountBase;
    QMap<QString, State> devices;  // by name
    QStringList calls;
    bool refuse = false;
    bool registered = false;

    // Looks the connection up by name, so it works only between connectToBus and
    // disconnectFromBus.
    QDBusConnection bus() const { return QDBusConnection(connectionName); }

    InterfaceMap blockInterfaces(const State& s) const
    {
        QVariantMap block;
        block.insert(QStringLiteral("Device"), nulTerminated(QStringLiteral("/dev/") + s.device.name));
        block.insert(QStringLiteral("IdType"), s.device.fsType);
        block.insert(QStringLiteral("IdLabel"), s.device.label);
        // The link a client follows from the block device to its drive; it must equal the path
        // under which the drive is announced.
        block.insert(QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drivePathOf(s.device.name))));
        InterfaceMap result;
        result.insert(kBlock, block);
        result.insert(kFilesystem, filesystemProperties(s));
        return result;
    }

    // The list holds one path when mounted and none otherwise. It goes out the same way in the
    // object listing, in InterfacesAdded and in PropertiesChanged.
    static QVariantMap filesystemProperties(const State& s)
    {
        ByteArrayList points;
        if (!s.mountPoint.isEmpty())
            points << nulTerminated(s.mountPoint);
        return {{QStringLiteral("MountPoints"), QVariant::fromValue(points)}};
    }

    static InterfaceMap driveInterfaces(const State& s)
    {
        QVariantMap drive;
        drive.insert(QStringLiteral("Vendor"), s.device.vendor);
        drive.insert(QStringLiteral("Model"), s.device.model);
        drive.insert(QStringLiteral("Removable"), s.device.removable);
        // One test setting feeds both removable properties, so they can't differ here.
        drive.insert(QStringLiteral("MediaRemovable"), s.device.removable);
        drive.insert(QStringLiteral("ConnectionBus"), s.device.connectionBus);
        drive.insert(QStringLiteral("CanPowerOff"), s.device.canPowerOff);
        InterfaceMap result;
        result.insert(kDrive, drive);
        return result;
    }

    // The signal comes from the manager's path; the object that appeared is named in the first
    // argument.
    void announce(const QString& path, const InterfaceMap& interfaces)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"));
        signal << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
        bus().send(signal);
    }

    void withdraw(const QString& path, const QStringList& interfaces)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(kManagerPath, kObjectManager, QStringLiteral("InterfacesRemoved"));
        signal << QVariant::fromValue(QDBusObjectPath(path)) << interfaces;
        bus().send(signal);
    }

    void mountPointsChanged(const State& s)
    {
        // Unlike the added and removed signals, this one comes from the block device's own path.
        // The new value is sent along, so the list of invalidated properties stays empty.
        QDBusMessage signal = QDBusMessage::createSignal(FakeUDisks2::blockPath(s.device.name), kProperties,
                                                         QStringLiteral("PropertiesChanged"));
        signal << kFilesystem << filesystemProperties(s) << QStringList();
        bus().send(signal);
    }

    /// Binds the device's folder at mountBase/LABEL; empty on success, else why not.
    QString bind(State& s)
    {
        const QString target = mountBase + QLatin1Char('/') + s.device.label;
        if (!QDir().mkpath(target))
            return QStringLiteral("cannot make %1").arg(target);
        // A bind mount shows the device's folder at the target as well. The system grants it only
        // to a process with mount rights, so bind() can fail here, and mountPoint is then left as
        // it was.
        if (::mount(QFile::encodeName(s.device.folder).constData(), QFile::encodeName(target).constData(), nullptr,
                    MS_BIND, nullptr)
            != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        s.mountPoint = target;
        return {};
    }

    // MNT_DETACH takes the mount out of the tree even while files on it are open. The folder made
    // by bind() is removed afterwards, and rmdir does that only if it is empty.
    void unbind(State& s)
    {
        if (s.mountPoint.isEmpty())
            return;
        ::umount2(QFile::encodeName(s.mountPoint).constData(), MNT_DETACH);
        QDir().rmdir(s.mountPoint);
        s.mountPoint.clear();
    }

    void plug(const FakeUDisks2::Device& device, bool mounted)
    {
        State& s = devices[device.name];
        s.device = device;
        // Binding comes before the announcements so that the block device is announced with its
        // mount point. If it fails, the reason is dropped and a new device is announced as
        // unmounted.
        if (mounted)
            bind(s);
        // The drive goes first, so the block device never points to a drive that clients haven't
        // heard of.
        announce(drivePathOf(device.name), driveInterfaces(s));
        announce(FakeUDisks2::blockPath(device.name), blockInterfaces(s));
    }

    void unplug(const QString& name)
    {
        auto found = devices.find(name);
        if (found == devices.end())
            return;
        // Must come before the erase, which drops the mount point that unbind() needs.
        unbind(*found);
        devices.erase(found);
        withdraw(FakeUDisks2::blockPath(name), {kBlock, kFilesystem});
        withdraw(drivePathOf(name), {kDrive});
    }

    // Finds a device by building each one's path again and comparing; null when the path belongs
    // to no plugged device.
    State* byBlock(const QString& path)
    {
        for (State& s : devices)
            if (FakeUDisks2::blockPath(s.device.name) == path)
                return &s;
        return nullptr;
    }
    State* byDrive(const QString& path)
    {
        for (State& s : devices)
            if (drivePathOf(s.device.name) == path)
                return &s;
        return nullptr;
    }

    // Offers no introspection data; calls are matched by interface and member in handleMessage().
    QString introspect(const QString&) const override { return {}; }

    // Returns true once a reply of either kind has been sent, and false for calls it doesn't know,
    // which leaves them to Qt.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        // Returns true because an error reply also settles the call, which lets callers write
        // `return fail(...)`.
        const auto fail = [&](const QString& name, const QString& text) {
            connection.send(message.createErrorReply(name, text));
            return true;
        };
        if (message.interface() == kObjectManager && member == QLatin1String("GetManagedObjects")) {
            // Each device yields two objects, its drive and its block device, so two plugged
            // devices give four entries.
            ObjectMap objects;
            for (const State& s : std::as_const(devices)) {
                objects.insert(QDBusObjectPath(drivePathOf(s.device.name)), driveInterfaces(s));
                objects.insert(QDBusObjectPath(FakeUDisks2::blockPath(s.device.name)), blockInterfaces(s));
            }
            connection.send(message.createReply(QVariant::fromValue(objects)));
            return true;
        }
        if (message.interface() == kFilesystem
            && (member == QLatin1String("Mount") || member == QLatin1String("Unmount"))) {
            State* s = byBlock(message.path());
            if (!s)
                return fail(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), message.path());
            // Logged before the refusal check, so refused calls appear too, for example "Mount
            // sdb1". Calls to unknown paths don't.
            calls << member + QLatin1Char(' ') + s->device.name;
            if (refuse)
                return fail(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"), FakeUDisks2::refusalMessage());
            if (member == QLatin1String("Mount")) {
                if (!s->mountPoint.isEmpty())
                    return fail(QStringLiteral("org.freedesktop.UDisks2.Error.AlreadyMounted"), s->mountPoint);
                if (const QString why = bind(*s); !why.isEmpty())
                    return fail(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), why);
                // The signal goes out before the reply on the same connection, so a client gets
                // the new mount point before its Mount call returns.
                mountPointsChanged(*s);
                connection.send(message.createReply(s->mountPoint));
                return true;
            }
            if (s->mountPoint.isEmpty())
                return fail(QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted"), s->device.name);
            unbind(*s);
            mountPointsChanged(*s);
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == kDrive && member == QLatin1String("PowerOff")) {
            State* s = byDrive(message.path());
            if (!s)
                return fail(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), message.path());
            calls << member + QLatin1Char(' ') + s->device.name;
            if (refuse)
                return fail(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"), FakeUDisks2::refusalMessage());
            connection.send(message.createReply());
            unplug(s->device.name);
            return true;
        }
        return false;
    }
};

namespace {

/// Runs `work` in the service's thread and waits for it.
template <typename Work> void inServiceThread(FakeUDisks2Service* service, Work work)
{
    // Waiting is what lets the callers' lambdas capture locals by reference. It needs the service
    // thread's event loop running, and would deadlock if called from that thread.
    QMetaObject::invokeMethod(service, work, Qt::BlockingQueuedConnection);
}

}  // namespace

FakeUDisks2::FakeUDisks2(const QString& busAddress, const QString& mountBase) : m_thread(std::make_unique<QThread>())
{
    // Comes before any message is built, as the nested map and list types must be known to Qt
    // D-Bus to be sent.
    registerTypes();
    m_service = new FakeUDisks2Service;
    // The fields are set while the service still belongs to this thread; after the move they are
    // touched only through inServiceThread().
    m_service->mountBase = mountBase;
    m_service->connectionName = QStringLiteral("fake-udisks2-%1").arg(reinterpret_cast<quintptr>(this));
    m_service->moveToThread(m_thread.get());
    m_thread->start();
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [service, busAddress] {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, service->connectionName);
        // SubPath lets the one object answer for the manager and for the drive and block paths
        // below it. The name is claimed last, when the object can already answer.
        service->registered = bus.isConnected()
                              && bus.registerVirtualObject(kManagerPath, service, QDBusConnection::SubPath)
                              && bus.registerService(kService);
    });
}

FakeUDisks2::~FakeUDisks2()
{
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [service] {
        // keys() returns a copy, so unplug() can erase from the map during the loop. Unplugging
        // comes first because it undoes the bind mounts and still needs the connection for its
        // signals.
        for (const QString& name : service->devices.keys())
            service->unplug(name);
        QDBusConnection bus = service->bus();
        bus.unregisterService(kService);
        bus.unregisterObject(kManagerPath, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(service->connectionName);
        // Deleted in its own thread and as the last step, since the lines above still use it.
        delete service;
    });
    // The thread must have finished before m_thread destroys it; destroying a running QThread
    // aborts the program.
    m_thread->quit();
    m_thread->wait();
}

bool FakeUDisks2::ok() const
{
    bool registered = false;
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [&] { registered = service->registered; });
    return registered;
}

// On return the bind mount has been tried and the signals handed to the bus, but a client sees
// them only when its own event loop runs.
void FakeUDisks2::plug(const Device& device, bool mounted)
{
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [&] { service->plug(device, mounted); });
}

void FakeUDisks2::unplug(const QString& name)
{
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [&] { service->unplug(name); });
}

// Holds until set back, for Mount, Unmount and PowerOff; plug() and unplug() ignore it.
void FakeUDisks2::setRefuse(bool refuse)
{
    FakeUDisks2Service* service = m_service;
    inServiceThread(service, [&] { service->refuse = refuse; });
}

QString FakeUDisks2::mountPoint(const QString& name) const
{
    QString point;
    FakeUDisks2Service* service = m_service;
    // value() gives a default State for an unknown name, so the result is empty both for an
    // unmounted device and for one not plugged in.
    inServiceThread(service, [&] { point = service->devices.value(name).mountPoint; });
    return point;
}

QString FakeUDisks2::blockPath(const QString& name)
{
    return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + name;
}

QStringList FakeUDisks2::calls() const
{
    QStringList result;
    FakeUDisks2Service* service = m_service;
    // Copies the log inside the service thread, so the caller's list doesn't change with later
    // calls.
    inServiceThread(service, [&] { result = service->calls; });
    return result;
}

QString FakeUDisks2::refusalMessage()
{
    // The text is fixed: it speaks of unmounting sdb1 whichever device or call was refused, so
    // tests can compare it whole.
    return QStringLiteral("Error unmounting /dev/sdb1: target is busy");
}

}  // namespace quillet::test
