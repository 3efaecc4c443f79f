// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/private_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace quillet::test {

// Runs a dbus-daemon as a child process for one test and gives helpers for waiting on the event
// loop. The constructor blocks until the daemon has printed its address, which is also what marks
// the bus as usable; the destructor stops it. waitFor needs an application object, which
// ensureCoreApplication supplies where the test has none.
PrivateBus::PrivateBus()
{
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
    // Keeps error output apart, so standard output carries the address and the error text can go
    // into the reason.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(60000)) {
        m_reason = QStringLiteral("dbus-daemon does not start: %1").arg(m_daemon.errorString());
        return;
    }
    QByteArray line;
    // One limit for all the reads together, as the line may arrive in pieces.
    QDeadlineTimer limit(60000);
    while (!line.contains('\n') && !limit.hasExpired()) {
        if (!m_daemon.waitForReadyRead(static_cast<int>(limit.remainingTime())))
            break;
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line).trimmed();
    if (m_address.isEmpty())
        m_reason = QStringLiteral("dbus-daemon gave no address: %1")
                       .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()));
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // Asks first and kills only after the time limit; the last wait lets the process end before
    // its QProcess is destroyed.
    if (!m_daemon.waitForFinished(60000))
        m_daemon.kill();
    m_daemon.waitForFinished(60000);
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps referring to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "device_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);  // lives as long as the process
}

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    if (done())
        return true;
    // The loop runs the events themselves; the tick only looks whether they have done it.
    const QDeadlineTimer limit(limitMs);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    // done() is asked about every 20 ms, so it must bear repeated calls, and the return can lag
    // the event by about one tick.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || limit.hasExpired())
            loop.quit();
    });
    tick.start();
    loop.exec();
    // Asked once more, so a condition that came true just at the limit still counts.
    return done();
}

}  // namespace quillet::test
