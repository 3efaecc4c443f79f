// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "cli_load.h"

#include "cli_commands.h"
#include "terminal_reader_host.h"

#include "library/library_tree.h"

#include <QCommandLineParser>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace quillet::cli {

namespace {

/// Why `root` cannot hold an iPod before any database is looked for: it is missing, or not a
/// folder, or cannot be looked at; empty when it is a folder.
QString folderComplaint(const QString& root)
{
    struct stat info {};
    if (::stat(QFile::encodeName(root).constData(), &info) != 0) {
        // A part of the path that is a file ("song.mp3/x") means there is no such folder either.
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("no such folder");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("not a folder");
    return {};
}

}  // namespace

LoadRequest loadRequest(const QCommandLineParser& parser, LoadScope scope)
{
    LoadRequest request;
    request.scope = scope;
    request.fromFiles = parser.isSet(QStringLiteral("from-files"));
    request.unlisted = parser.isSet(QStringLiteral("unlisted"));
    return request;
}

LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus, LoadScope scope)
{
    LoadRequest request;
    request.scope = scope;
    return loadIPod(root, library, showStatus, request);
}

LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus, const LoadRequest& request)
{
    if (const QString complaint = folderComplaint(root); !complaint.isEmpty()) {
        printError(root, complaint);
        return {3, false, -1};
    }
    TerminalReaderHost host(stderr, showStatus, errorPrefix(root));
    const LibraryLoadReport report = loadIPodLibrary(root, library, host, request);
    host.finish();
    if (report.result == LibraryLoadResult::MissingDatabase && !report.damaged) {
        printError(root, QStringLiteral("no iPod database or music found"));
        return {3, false, -1};
    }
    // Said even with --quiet: it is about what the library holds, not about how the load goes.
    if (!report.notice.isEmpty() && library.TrackCount > 0)
        std::fprintf(stderr, "%s\n", report.notice.toUtf8().constData());
    if (!report.damaged && !host.errorShown())
        return {0, true, report.firstUnlisted};
    return {library.TrackCount < 1 ? 3 : 1, true, report.firstUnlisted};
}

}  // namespace quillet::cli
