// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/fake_notification_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace quillet::test {

// Puts a recording notification service on a bus through a private connection, named after the
// object's address so that live instances don't share one. Calls arrive through the event loop of
// the thread the object lives in.
FakeNotificationService::FakeNotificationService(const QString& busAddress)
    : m_connection(QStringLiteral("fake-notifications-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connection);
    // The object is registered before the name, so whoever sees the name finds it answering. The
    // chain stops at the first failure.
    m_ok =
        bus.isConnected()
        && bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationService::~FakeNotificationService()
{
    QDBusConnection bus(m_connection);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(m_connection);
}

uint FakeNotificationService::Notify(const QString& app_name, uint /*replaces_id*/, const QString& app_icon,
                                     const QString& summary, const QString& body, const QStringList& /*actions*/,
                                     const QVariantMap& hints, int /*expire_timeout*/)
{
    received.push_back(Notification{app_name, app_icon, summary, body, hints});
    // Ids start at 1 and follow the position in `received`; a replacing call is appended like a
    // new one.
    return static_cast<uint>(received.size());
}

QStringList FakeNotificationService::GetCapabilities()
{
    return {QStringLiteral("body")};
}

}  // namespace quillet::test
