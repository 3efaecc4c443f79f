// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli playlists [--json] [--quiet] ROOT: the user playlists of the iPod at ROOT (the
// master playlist, which is the whole library, is not one), in the database's order:
// "NAME<TAB>COUNT" lines, or with --json one object per playlist with its tracks.
//
// Exit status as list: 0 listed (also none), 1 the reader stopped with an error after some
// tracks or the listing could not be written, 2 usage, 3 nothing could be loaded.

#include "cli_commands.h"
#include "cli_json.h"
#include "cli_load.h"
#include "cli_output.h"

#include "library/library_tree.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>

#include <cstdio>

namespace quillet::cli {

namespace {

bool writePlaylists(const Library& library, bool json)
{
    bool ok = true;
    if (json) {
        const std::vector<TrackPlace> places = tracksByDetailIndex(library);
        for (const PlaylistRecord& playlist : library.Playlists)
            ok = writeOut(playlistJson(library, playlist, places)) && ok;
        return ok;
    }
    for (const PlaylistRecord& playlist : library.Playlists)
        ok = writeOut(oneLine(playlist.Name) + '\t' + QByteArray::number(static_cast<qint64>(playlist.Tracks.size()))
                      + '\n')
             && ok;
    return ok;
}

}  // namespace

int runPlaylists(const QStringList& args)
{
    QCommandLineParser parser;
    if (const int status = parseCommandLine("playlists", args, parser); status >= 0)
        return status;
    const bool json = parser.isSet(QStringLiteral("json"));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError("playlists", QStringLiteral("one ROOT only"));
    if (positional.isEmpty() || positional.first().isEmpty())
        return usageError("playlists", QStringLiteral("ROOT is missing"));
    const QString root = positional.first();

    Library library;
    const LoadOutcome load = loadIPod(root, library, !parser.isSet(QStringLiteral("quiet")), loadRequest(parser));
    const int status = load.status;
    if (status == 3)
        return status;
    if (library.TrackCount < 1)
        std::fputs("No music found.\n", stderr);
    const bool written = writePlaylists(library, json);
    if (!finishOut() || !written)
        return 1;
    return status;
}

}  // namespace quillet::cli
