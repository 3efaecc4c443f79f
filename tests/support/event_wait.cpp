// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace quillet::test {

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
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
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || limit.hasExpired())
            loop.quit();
    });
    tick.start();
    loop.exec();
    return done();
}

}  // namespace quillet::test
