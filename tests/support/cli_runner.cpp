// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/cli_runner.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

#include <pty.h>
#include <unistd.h>

namespace quillet::test {

QString quilletCliPath()
{
    return QStringLiteral(QUILLET_BINARY_DIR "/app/quillet-cli/quillet-cli");
}

CliRun runQuilletCli(const QStringList& args, int timeoutMs, const QString& workingFolder)
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(quilletCliPath(), args);
    CliRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "quillet-cli did not finish: " << process.errorString().toStdString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString quilletPath()
{
    return QStringLiteral(QUILLET_BINARY_DIR "/app/quillet/quillet");
}

CliRun runProgram(const QString& program, const QStringList& args, const ProgramSetup& setup)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    if (!setup.standardOutputFile.isEmpty())
        process.setStandardOutputFile(setup.standardOutputFile);
    if (setup.environment)
        process.setProcessEnvironment(*setup.environment);
    CliRun run;
    int master = -1;
    int slave = -1;
    if (setup.standardErrorOnTerminal) {
        char name[256] = {};
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return run;
        }
        if (::ttyname_r(slave, name, sizeof name) != 0) {
            ADD_FAILURE() << "the pseudo-terminal has no name";
            ::close(slave);
            ::close(master);
            return run;
        }
        process.setStandardErrorFile(QString::fromLocal8Bit(name));
    }
    process.start(program, args);
    // What the terminal shows is read while the program runs, so that it never waits on a full
    // terminal; the read ends when the program, the last to hold the terminal open, is gone.
    QByteArray shown;
    std::thread reader;
    if (master >= 0) {
        const bool started = process.waitForStarted(setup.timeoutMs);
        ::close(slave);
        if (started)
            reader = std::thread([&] {
                char buffer[4096];
                for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                    shown.append(buffer, n);
            });
    }
    const bool finished = process.waitForFinished(setup.timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (reader.joinable())
        reader.join();
    if (master >= 0)
        ::close(master);
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish: " << process.errorString().toStdString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = master >= 0 ? shown : process.readAllStandardError();
    return run;
}

}  // namespace quillet::test
