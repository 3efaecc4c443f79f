#include "cli_commands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: quillet-cli list [--tsv] ROOT\n"
               "       quillet-cli copy ROOT DEST [options]\n"
               "       quillet-cli devices [--device PATH]...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    for (const auto& entry : quillet::cli::commands())
        if (command == QLatin1String(entry.name))
            return entry.run(args);
    return usage();
}
