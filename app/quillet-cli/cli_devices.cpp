// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli devices [--device PATH]... [--quiet]: the iPods the window's chooser offers, one
// line each, as its entry reads: "(" root ") " label. Mounted iPods come first, in the system's
// mount order, then the folders named with --device that hold an iPod, in the order given.
//
// Exit status: 0 listed (also when no iPod is found: "No compatible iPod detected." then goes
// to stderr, unless --quiet), 1 the list could not be written, 2 usage.

#include "cli_commands.h"
#include "cli_output.h"

#include "device/ipod_chooser.h"
#include "device/system_volume_source.h"
#include "library/translated.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>

#include <cstdio>

namespace quillet::cli {

namespace {

int devicesUsage(const QString& complaint)
{
    return usageError("devices", complaint);
}

}  // namespace

int runDevices(const QStringList& args)
{
    QCommandLineParser parser;
    if (const int status = parseCommandLine("devices", args, parser); status >= 0)
        return status;
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return devicesUsage(QStringLiteral("unexpected argument %1").arg(extra.first()));
    const QStringList named = parser.values(QStringLiteral("device"));
    for (const QString& path : named)
        if (path.isEmpty())
            return devicesUsage(QStringLiteral("--device needs a PATH"));

    SystemVolumeSource source(named);
    const std::vector<IPodEntry> entries = findIPods(source);
    bool written = true;
    for (const IPodEntry& entry : entries)
        written = writeOut(oneLine(entry.text) + '\n') && written;  // one entry per line
    if (!finishOut() || !written)
        return 1;
    if (entries.empty() && !parser.isSet(QStringLiteral("quiet")))
        std::fprintf(stderr, "%s\n", translated("IPodChooser", kNoCompatibleIPod).toUtf8().constData());
    return 0;
}

}  // namespace quillet::cli
