// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "cli_commands.h"

#include "cli_output.h"
#include "program_docs.h"

#include <QCommandLineParser>

#include <cstdio>

namespace quillet::cli {

std::span<const Command> commands()
{
    static const Command table[] = {
        {"list", runList},
        {"copy", runCopy},
        {"devices", runDevices},
        {"playlists", runPlaylists},
    };
    return table;
}

QString errorPrefix(const QString& path)
{
    return docs::quilletCli().name + QStringLiteral(": ") + QString::fromUtf8(oneLine(path)) + QStringLiteral(": ");
}

void printError(const QString& path, const QString& what)
{
    const QByteArray line = (errorPrefix(path) + what).toUtf8() + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

int usageError(const char* command, const QString& complaint)
{
    const docs::ProgramDoc& doc = docs::quilletCli();
    const docs::CommandDoc* commandDoc = command ? docs::findCommand(doc, QLatin1String(command)) : nullptr;
    if (!complaint.isEmpty()) {
        const QString who = commandDoc ? doc.name + QLatin1Char(' ') + commandDoc->name : doc.name;
        std::fprintf(stderr, "%s: %s\n", who.toUtf8().constData(), complaint.toUtf8().constData());
    }
    std::fputs(docs::usageText(doc, commandDoc).toUtf8().constData(), stderr);
    return 2;
}

int printHelp(const QString& text)
{
    const bool written = writeOut(text.toUtf8());
    return finishOut() && written ? 0 : 1;
}

int parseCommandLine(const char* command, const QStringList& args, QCommandLineParser& parser)
{
    const docs::ProgramDoc& doc = docs::quilletCli();
    const docs::CommandDoc* commandDoc = docs::findCommand(doc, QLatin1String(command));
    Q_ASSERT(commandDoc);
    docs::addOptions(parser, commandDoc->options);
    // QCommandLineParser takes the program's name first.
    if (!parser.parse(QStringList{doc.name} + args))
        return usageError(command, docs::parseComplaint(parser));
    if (parser.isSet(QStringLiteral("help")))
        return printHelp(docs::commandHelpText(doc, *commandDoc));
    return -1;
}

QByteArray oneLine(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace quillet::cli
