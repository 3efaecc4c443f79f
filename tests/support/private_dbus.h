// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillet::test {

/// A D-Bus bus of the test's own: a dbus-daemon with a configuration of ours (anyone may own
/// any name; no service files, so nothing is ever started on demand), ended when this goes out
/// of scope. Tests never use the developer's own session bus.
class PrivateDBus {
  public:
    PrivateDBus();
    ~PrivateDBus();
    PrivateDBus(const PrivateDBus&) = delete;
    PrivateDBus& operator=(const PrivateDBus&) = delete;

    /// Whether the bus runs; when not, error() says why.
    bool ok() const { return !m_address.isEmpty(); }
    const QString& error() const { return m_error; }
    /// The bus's address, for QDBusConnection::connectToBus.
    const QString& address() const { return m_address; }

  private:
    QTemporaryDir m_dir;  // the configuration and the bus's socket
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

}  // namespace quillet::test
