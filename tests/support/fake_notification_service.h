// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace quillet::test {

/// A stand-in for the desktop's notification service: owns org.freedesktop.Notifications on the
/// bus at the given address and notes each Notify call it gets. Lets go of the name and its
/// connection when destroyed.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    struct Notification {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    explicit FakeNotificationService(const QString& busAddress);
    ~FakeNotificationService() override;

    /// Whether it owns the name on the bus.
    bool ok() const { return m_ok; }

    std::vector<Notification> received;

  public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
    QStringList GetCapabilities();

  private:
    QString m_connection;
    bool m_ok = false;
};

}  // namespace quillet::test
