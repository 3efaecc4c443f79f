// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace quillet {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The desktop entry and icon that the notification names, so that the desktop shows and groups
// it as the program's.
const QString kDesktopEntry = QStringLiteral("org.quillet.Quillet");

}  // namespace

DesktopNotifier::DesktopNotifier() = default;

DesktopNotifier::~DesktopNotifier()
{
    disconnect();
}

void DesktopNotifier::disconnect()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_connectionName.clear();
}

void DesktopNotifier::setBusAddress(const QString& address)
{
    disconnect();
    m_address = address;
}

void DesktopNotifier::notify(const QString& title, const QString& body)
{
    if (m_address && m_address->isEmpty())
        return;
    if (m_address && m_connectionName.isEmpty()) {
        // One private connection per notifier, named after it so that two windows never share one.
        m_connectionName = QStringLiteral("quillet-notifier-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
        QDBusConnection::connectToBus(*m_address, m_connectionName);
    }
    QDBusConnection bus = m_address ? QDBusConnection(m_connectionName) : QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    call << QStringLiteral("Quillet") << 0u << kDesktopEntry << title << body << QStringList() << hints << -1;
    // Sent, not called: the notification's id is of no use here, and no answer (or an error for
    // a bus without the service) is ever waited for.
    bus.send(call);
}

}  // namespace quillet
