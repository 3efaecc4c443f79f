// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

class QCommandLineParser;

namespace quillet::cli {

/// One sub-command of quillet-cli: its name and its entry point, which gets the arguments after
/// the name and returns the exit status.
struct Command {
    const char* name;
    int (*run)(const QStringList& args);
};

/// Every sub-command; each lives in its own cli_<name>.cpp.
std::span<const Command> commands();

int runList(const QStringList& args);
int runCopy(const QStringList& args);
int runDevices(const QStringList& args);
int runPlaylists(const QStringList& args);

/// Prints "quillet-cli: PATH: WHAT" on stderr: the convention for an error about a file or
/// folder (PATH as the user gave it, on one line).
void printError(const QString& path, const QString& what);

/// "quillet-cli: PATH: ", what printError puts before its WHAT.
QString errorPrefix(const QString& path);

/// Prints "quillet-cli COMMAND: COMPLAINT" (when there is a complaint) and then the command's
/// short usage to stderr; returns 2, the exit status of a usage error. A null `command` means the
/// program itself ("quillet-cli: COMPLAINT").
int usageError(const char* command, const QString& complaint);

/// Parses `args`, the words after the command's name, with the options documented for `command`
/// (program_docs). Returns -1 when the command goes on with `parser`; otherwise the exit status
/// to end with: 0 once the command's --help is printed, 2 after a usage error naming the bad
/// argument.
int parseCommandLine(const char* command, const QStringList& args, QCommandLineParser& parser);

/// Writes a help text to stdout; 0, or 1 when it cannot be written (said on stderr).
int printHelp(const QString& text);

/// `text` in UTF-8 with the characters that would break its line (a name may hold them) shown
/// as \t, \r and \n; a backslash, common in names, stays as it is.
QByteArray oneLine(const QString& text);

}  // namespace quillet::cli
