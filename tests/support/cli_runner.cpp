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

}  // namespace quillet::test
