#pragma once

// Runs the built quillet-cli as a child process, for the command-line tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillet::test {

/// The quillet-cli program of this build.
QString quilletCliPath();

struct CliRun {
    int status = -1;  // the exit code; -1 when the program did not finish
    QByteArray out;
    QByteArray err;
};

/// Runs quillet-cli with `args` in `workingFolder` (this process's own when empty), its
/// standard input /dev/null, so it is not a terminal and no question waits for an answer. A run
/// that does not end within `timeoutMs` is killed and fails the test.
CliRun runQuilletCli(const QStringList& args, int timeoutMs = 60000,
                     const QString& workingFolder = QString());

}  // namespace quillet::test
