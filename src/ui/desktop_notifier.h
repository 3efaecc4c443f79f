// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <optional>

namespace quillet {

/// Desktop notifications from the program, through the desktop's notification service
/// (org.freedesktop.Notifications) on a D-Bus session bus. A notification is sent without
/// waiting for an answer, so a desktop without the service or without a bus shows nothing and
/// the window never waits. Owned by the window.
class DesktopNotifier {
  public:
    /// On the user's session bus, reached when the first notification goes out.
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// On the bus at `address` from now on (a bus of the tests' own); none at all when empty.
    void setBusAddress(const QString& address);

    /// Shows `title` and `body` (plain text) as a notification of Quillet.
    void notify(const QString& title, const QString& body);

  private:
    void disconnect();

    std::optional<QString> m_address;  // none: the session bus
    QString m_connectionName;          // of the bus at m_address, once connected
};

}  // namespace quillet
