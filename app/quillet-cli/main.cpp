// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "cli_commands.h"
#include "library/heap_room.h"
#include "program_docs.h"
#include "program_translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

void blockStopSignals(int, char**, char**)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    quillet::growHeapInLargeSteps();  // before anything is allocated: the first load's room
}

// Run before the shared libraries' own start-up code (Qt's takes milliseconds), so that a stop
// signal in the first milliseconds waits for the command instead of killing it half-started.
[[gnu::section(".preinit_array"), gnu::used]] void (*const blockEarly)(int, char**, char**) = blockStopSignals;

}  // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM are blocked before anything else (and before any thread exists, so that
    // every thread inherits it; blockEarly did it already): copy reads them as stop requests. The
    // other commands get the default action back, a pending signal then ending them at once.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    const quillet::docs::ProgramDoc& doc = quillet::docs::quilletCli();

    // The program's own options come before the command; everything from the command on is the
    // command's to parse.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    quillet::docs::addOptions(parser, doc.options);
    if (!parser.parse(QCoreApplication::arguments()))
        return quillet::cli::usageError(nullptr, quillet::docs::parseComplaint(parser));
    if (parser.isSet(QStringLiteral("help")))
        return quillet::cli::printHelp(quillet::docs::helpText(doc));
    if (parser.isSet(QStringLiteral("version")))
        return quillet::cli::printHelp(doc.name + QLatin1Char(' ') + quillet::docs::version() + QLatin1Char('\n'));

    // The messages the commands share with the window in the user's language; --help and the
    // man pages stay English, as the usage and the options they describe do.
    const quillet::ProgramTranslations translations;

    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return quillet::cli::usageError(nullptr, QStringLiteral("a COMMAND is needed"));
    const QString command = args.takeFirst();
    if (command != QLatin1String("copy"))
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    for (const auto& entry : quillet::cli::commands())
        if (command == QLatin1String(entry.name))
            return entry.run(args);
    return quillet::cli::usageError(nullptr, QStringLiteral("unknown command %1").arg(command));
}
