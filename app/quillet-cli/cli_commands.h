#pragma once

#include <QStringList>

#include <span>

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

}  // namespace quillet::cli
