// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QProcess>
#include <QString>
#include <functional>

namespace quillet::test {

/// A D-Bus bus of the test's own: a dbus-daemon started with the session configuration, ended
/// when this goes out of scope. `ok()` is false when none could be started (the test then
/// fails with `reason()`).
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !m_address.isEmpty(); }
    QString reason() const { return m_reason; }
    /// The address to connect to (QDBusConnection::connectToBus).
    const QString& address() const { return m_address; }

  private:
    QProcess m_daemon;
    QString m_address;
    QString m_reason;
};

/// The QCoreApplication the event loop of a non-widget test needs; made once, kept for the
/// process.
void ensureCoreApplication();

/// Runs the event loop until `done()` holds or `limitMs` have passed; returns `done()`.
bool waitFor(const std::function<bool()>& done, int limitMs = 60000);

}  // namespace quillet::test
