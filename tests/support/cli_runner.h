// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Runs the built quillet-cli as a child process, for the command-line tests.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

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
CliRun runQuilletCli(const QStringList& args, int timeoutMs = 60000, const QString& workingFolder = QString());

/// The quillet window program of this build.
QString quilletPath();

/// How runProgram runs a program, beyond its arguments.
struct ProgramSetup {
    QString standardOutputFile;  // where standard output goes (/dev/full, say); empty: into CliRun::out
    std::optional<QProcessEnvironment> environment;  // this process's own when empty
    int timeoutMs = 60000;
    // Standard error on a pseudo-terminal of its own, so the program sees a terminal there;
    // what the terminal showed (line ends as "\r\n") then comes back in CliRun::err.
    bool standardErrorOnTerminal = false;
};

/// Runs `program` with `args` as runQuilletCli does (standard input /dev/null, killed and
/// failing the test when it does not end in time or ends by a signal), set up by `setup`.
CliRun runProgram(const QString& program, const QStringList& args, const ProgramSetup& setup);

}  // namespace quillet::test
