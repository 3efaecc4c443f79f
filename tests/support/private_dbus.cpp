// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/private_dbus.h"

#include <QDeadlineTimer>
#include <QFile>

namespace quillet::test {
namespace {

// Starts a dbus-daemon on a configuration of its own, kept with its socket in a scratch folder.
// The constructor goes step by step: write the configuration, start the daemon, read its address.
// The first failure leaves its text in m_error and the address unset. The destructor ends the
// daemon if it is still running. This limit applies to each of those waits in turn, not to their
// sum.
constexpr int kLimitMs = 60000;

// "unix:dir=" lets the daemon pick a socket name within the folder, so the address is known only
// once it is printed. The policy lets every client own any name, send to any other and listen in.
// The folder's path goes in unescaped, so it must hold no XML markup.
QByteArray configuration(const QString& socketDir)
{
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir=")
           + socketDir.toUtf8()
           + QByteArrayLiteral("</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n");
}

}  // namespace

PrivateDBus::PrivateDBus()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no scratch folder for the bus");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration(m_dir.path())) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(config);
        return;
    }
    // Closing flushes the text to disk, where the daemon reads it on starting.
    file.close();

    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking the daemon stays the direct child, so state() and terminate() act on the
    // daemon itself. The 1 is the descriptor for the address, standard output.
    m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(kLimitMs)) {
        m_error = QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString();
        return;
    }
    // The daemon prints its address, one line, once it listens.
    QByteArray out;
    const QDeadlineTimer limit(kLimitMs);
    // The state check ends the loop early when the daemon exits by itself, for example over a
    // configuration it rejects.
    while (!out.contains('\n') && m_daemon.state() == QProcess::Running && !limit.hasExpired()) {
        m_daemon.waitForReadyRead(static_cast<int>(limit.remainingTime()));
        out += m_daemon.readAllStandardOutput();
    }
    // Tests for the line's end rather than for any text, so an address cut short by the limit is
    // not taken for a whole one.
    if (!out.contains('\n')) {
        m_error =
            QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

PrivateDBus::~PrivateDBus()
{
    // Also covers a constructor that gave up before the daemon ran.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kLimitMs)) {
        m_daemon.kill();
        // Waits after the kill too, so the process is gone before its QProcess is destroyed.
        m_daemon.waitForFinished(kLimitMs);
    }
}

}  // namespace quillet::test
