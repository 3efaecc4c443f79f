// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/cli_runner.h"

#include <QProcess>

#include <gtest/gtest.h>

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
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(setup.timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish: " << process.errorString().toStdString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace quillet::test
