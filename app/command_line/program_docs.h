// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The command lines of quillet and quillet-cli, described once: their commands, options, value
// words, exit statuses and examples. The parsers are built from these tables, and the --help
// texts, the man pages and the bash completion are all written from them, so none of them can
// name an option the program does not have, or miss one it has.

#include <QString>
#include <QStringList>

#include <vector>

class QCommandLineParser;

namespace quillet::docs {

/// One option: "--name", maybe "-s", maybe a value.
struct OptionDoc {
    QString name;            // the long name without its dashes: "folders"
    QString shortName;       // one letter, or empty
    QString valueName;       // "LIST", "PATH", ...; empty for a flag
    QStringList values;      // the words the value may be, for the completion; empty for free text
    bool commaList = false;  // the value is a comma list of `values`
    QString description;     // sentences; wrapped by the writers
};

/// A positional argument and what the completion offers for it.
struct ArgumentDoc {
    enum class Kind { IPodRoot, Folder };
    QString name;  // "ROOT"
    Kind kind;
};

/// One command of quillet-cli.
struct CommandDoc {
    QString name;
    QString synopsis;  // after "quillet-cli NAME ": "[--tsv | --json] [--quiet] ROOT"
    QString summary;   // one sentence for the list of commands
    QString description;
    std::vector<OptionDoc> options;  // --help comes first in every command
    std::vector<ArgumentDoc> arguments;
};

struct ExitStatusDoc {
    QString status;  // "0", "130, 143"
    QString meaning;
};

struct ExampleDoc {
    QString command;
    QString explanation;
};

/// A whole program: quillet-cli with its commands, or quillet with its options alone.
struct ProgramDoc {
    QString name;
    QString summary;                   // the man page's NAME line, after the dash
    QStringList synopsis;              // the lines after "usage: " / under SYNOPSIS, without the program name
    QString description;               // paragraphs separated by "\n\n"
    std::vector<OptionDoc> options;    // the program's own options (before a command)
    std::vector<CommandDoc> commands;  // empty for quillet
    std::vector<ExitStatusDoc> exitStatuses;
    std::vector<ExampleDoc> examples;
    QString files;        // an extra FILES section, or empty
    QStringList seeAlso;  // "quillet(1)"
};

/// The version of both programs, the project's version from the build.
QString version();
/// The day of this version's release (YYYY-MM-DD), for the man pages.
QString releaseDate();

const ProgramDoc& quilletCli();
const ProgramDoc& quillet();

/// The command `name` of `program`, or null.
const CommandDoc* findCommand(const ProgramDoc& program, const QString& name);

/// Adds `options` to `parser` as QCommandLineOptions under their documented names.
void addOptions(QCommandLineParser& parser, const std::vector<OptionDoc>& options);

/// The complaint for a failed QCommandLineParser::parse, naming the bad argument:
/// "unknown option --colour", "missing value after '--folders'".
QString parseComplaint(const QCommandLineParser& parser);

/// The full --help of a program: synopsis, description, every command with its options, the
/// program's options, exit statuses and examples.
QString helpText(const ProgramDoc& program);
/// COMMAND --help: the command's synopsis, description, options and the exit statuses.
QString commandHelpText(const ProgramDoc& program, const CommandDoc& command);
/// The short usage shown after a usage error: "usage: quillet-cli copy ..." and where to read more.
QString usageText(const ProgramDoc& program, const CommandDoc* command);

/// The man page of a program, in roff (man(7) macros).
QString manPage(const ProgramDoc& program);
/// A bash completion script for quillet-cli.
QString bashCompletion(const ProgramDoc& program);

}  // namespace quillet::docs
