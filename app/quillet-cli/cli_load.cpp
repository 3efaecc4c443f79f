#include "cli_load.h"

#include "cli_commands.h"
#include "terminal_reader_host.h"

#include "library/library_tree.h"

#include <QFile>

#include <cerrno>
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

LoadOutcome loadIPod(const QString& root, Library& library, bool showStatus, LoadScope scope)
{
    if (const QString complaint = folderComplaint(root); !complaint.isEmpty()) {
        printError(root, complaint);
        return {3, false};
    }
    TerminalReaderHost host(stderr, showStatus, errorPrefix(root));
    const LibraryLoadResult result = loadLibrary(root, library, host, scope);
    host.finish();
    if (result == LibraryLoadResult::MissingDatabase) {
        printError(root, QStringLiteral("no iPod database or music found"));
        return {3, false};
    }
    if (!host.errorShown())
        return {0, true};
    return {library.TrackCount < 1 ? 3 : 1, true};
}

}  // namespace quillet::cli
