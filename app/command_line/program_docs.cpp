// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "program_docs.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace quillet::docs {

namespace {

OptionDoc helpOption(const QString& what)
{
    return {QStringLiteral("help"),
            QStringLiteral("h"),
            {},
            {},
            false,
            QStringLiteral("Prints %1 to standard output and exits.").arg(what)};
}

OptionDoc quietOption(const QString& what)
{
    return {QStringLiteral("quiet"), QStringLiteral("q"), {}, {}, false, what};
}

OptionDoc fromFilesOption()
{
    return {QStringLiteral("from-files"),
            {},
            {},
            {},
            false,
            QStringLiteral("Reads every song from its own file in the iPod's Music folders (names from "
                           "the file's tags) instead of from the iPod's database. Without it this is "
                           "done only when the iPod has no database that can be used.")};
}

OptionDoc unlistedOption()
{
    return {QStringLiteral("unlisted"),
            {},
            {},
            {},
            false,
            QStringLiteral("Also takes the media files of the iPod's Music folders that its database "
                           "does not list (a crashed sync leaves them behind), named from their tags. "
                           "A database that could be read only in part is completed this way "
                           "without it.")};
}

const QString kIPodRootText =
    QStringLiteral("ROOT is the folder where the iPod is mounted (for example /media/alice/IPOD), or any folder "
                   "that holds an iPod's iPod_Control folder, such as a backup.");

}  // namespace

QString version()
{
    return QStringLiteral(QUILLET_VERSION);
}

QString releaseDate()
{
    return QStringLiteral(QUILLET_RELEASE_DATE);
}

const ProgramDoc& quilletCli()
{
    static const ProgramDoc doc = [] {
        ProgramDoc p;
        p.name = QStringLiteral("quillet-cli");
        p.summary = QStringLiteral("list and copy the music and video on an iPod, without a window");
        p.synopsis = {QStringLiteral("COMMAND [OPTIONS] [ARGUMENTS]"), QStringLiteral("COMMAND --help"),
                      QStringLiteral("--help | --version")};
        p.description =
            QStringLiteral("quillet-cli is Quillet without its window. It reads the track database of an iPod "
                           "mounted as a folder (the classic iTunesDB, or the SQLite library of newer models), "
                           "lists the library and copies music and video off it through the same copy run as the "
                           "window: the same file names, folders, questions and messages. It never writes to the "
                           "iPod.\n\n"
                           "When the database is missing, holds no track or cannot be read, the songs are read from "
                           "their own files in the iPod's Music folders, named by their tags, and \"The iPod's "
                           "database could not be used: the songs were read from their files.\" goes to standard "
                           "error; a shuffle's iTunesSD then gives its songs in its order and its playlists "
                           "(\"Playlist 1\", \"Playlist 2\", ..., \"Podcasts\", \"Audiobooks\"). A database that "
                           "fails part of the way is completed with the files it does not list: \"The iPod's "
                           "database could be read only in part: N songs from the database, M from their "
                           "files.\"\n\n"
                           "Options may come before, between or after the arguments; --name=VALUE and --name VALUE "
                           "are the same, and \"--\" ends the options, so that a ROOT or DEST starting with a dash "
                           "can follow. A usage error names the bad argument on standard error and exits with "
                           "status 2. Progress is shown on standard error only when it is a terminal.\n\n"
                           "Any other error goes to standard error as the program's name, the file or folder, and "
                           "what is wrong: \"quillet-cli: /media/alice/IPOD: no iPod database or music found\", "
                           "\"quillet-cli: /mnt/music: no such folder\". Every write to standard output is checked: "
                           "one that fails is said as \"quillet-cli: standard output: No space left on device\" "
                           "(with the reason) and the status is 1.");
        p.options = {
            helpOption(QStringLiteral("this help")),
            {QStringLiteral("version"),
             {},
             {},
             {},
             false,
             QStringLiteral("Prints \"quillet-cli VERSION\" to standard output and exits.")},
        };

        CommandDoc list;
        list.name = QStringLiteral("list");
        list.synopsis = QStringLiteral("[--tsv | --json] [--from-files] [--unlisted] [--quiet] ROOT");
        list.summary = QStringLiteral("Prints the library of the iPod at ROOT.");
        list.description = QStringLiteral("Prints the library of the iPod at ROOT as the window loads it: each artist, "
                                          "their albums indented below, each album's tracks with their kind and size, "
                                          "then the numbers of artists, albums and tracks and their total size. ")
                           + kIPodRootText;
        list.options = {
            helpOption(QStringLiteral("the help of list")),
            {QStringLiteral("tsv"),
             {},
             {},
             {},
             false,
             QStringLiteral("Prints one line per track instead, its fields separated by tabs under a "
                            "header line: artist, album, track, title, size, kind, path. A backslash, "
                            "tab, carriage return or line feed inside a field is written as \\\\, \\t, "
                            "\\r or \\n.")},
            {QStringLiteral("json"),
             {},
             {},
             {},
             false,
             QStringLiteral("Prints one JSON object per line for each track instead, in the same order: "
                            "artist, album, title, track, size, kind and path, and where the database "
                            "has them genre, year, disc, disc_count, track_count, album_artist, "
                            "composer, compilation, rating (stars), play_count, skip_count, last_played "
                            "and date_added (local time), duration_ms. The names are the track's own, "
                            "as the database spells them; the other listings give the names of the "
                            "merged artist and album (ABBA and Abba are one artist there). A song "
                            "that the iPod's database does not list has \"unlisted\": true.")},
            fromFilesOption(),
            unlistedOption(),
            quietOption(QStringLiteral("Shows no loading progress; errors are still shown.")),
        };
        list.arguments = {{QStringLiteral("ROOT"), ArgumentDoc::Kind::IPodRoot}};

        CommandDoc copy;
        copy.name = QStringLiteral("copy");
        copy.synopsis = QStringLiteral("[OPTIONS] ROOT DEST");
        copy.summary = QStringLiteral("Copies the tracks of the iPod at ROOT into the folder DEST.");
        copy.description =
            QStringLiteral("Copies what the type filter and the search leave in view (every track without "
                           "them) into DEST, through the window's own copy run. A DEST that does not exist "
                           "is created once --yes or an answer agrees; without a terminal an unanswered "
                           "question counts as Cancel (exit status 4). A DEST that cannot be made or is "
                           "refused (it lies on the iPod) is an error (exit status 1). Existing files are "
                           "skipped unless "
                           "--existing says otherwise. A large file is copied in chunks into a scratch "
                           "file and takes its name only when complete, so Ctrl-C never leaves a partial "
                           "file. The run ends with the line \"Copied N files (SIZE), skipped K existing, "
                           "F failed.\" on standard output, with \", M not copied\" when a ticked track is not "
                           "in DEST at the end and was not skipped, and \", P playlists\", \", T tagged\" and "
                           "\", C covers\" before its full stop when playlists, tags or covers were written; "
                           "\"Copy completed!\" comes only when every track was copied or skipped. A DEST that "
                           "takes no files is refused before the run. When the iPod goes away during the run, "
                           "one question says so: Retry waits for the same iPod to be mounted at ROOT again "
                           "and goes on with the same song; without a terminal it is answered Cancel. ")
            + kIPodRootText;
        copy.options = {
            helpOption(QStringLiteral("the help of copy")),
            {QStringLiteral("folders"),
             {},
             QStringLiteral("LIST"),
             {QStringLiteral("genre"), QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("none")},
             true,
             QStringLiteral("The folders made under DEST for each track: a comma list of genre, artist "
                            "and album, nested in that order, or none (default artist,album).")},
            {QStringLiteral("name"),
             {},
             QStringLiteral("LIST"),
             {QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("track"), QStringLiteral("none")},
             true,
             QStringLiteral("What goes into each file name before its title: a comma list of artist, "
                            "album and track (the track number), or none (default track).")},
            {QStringLiteral("type"),
             {},
             QStringLiteral("TYPE"),
             {QStringLiteral("all"), QStringLiteral("audio"), QStringLiteral("video")},
             false,
             QStringLiteral("Copies all tracks, audio only or video only (default all).")},
            {QStringLiteral("search"),
             {},
             QStringLiteral("TEXT"),
             {},
             false,
             QStringLiteral("Copies only the tracks whose names contain every word of TEXT, as the "
                            "window's search box finds them.")},
            {QStringLiteral("existing"),
             {},
             QStringLiteral("WHAT"),
             {QStringLiteral("skip"), QStringLiteral("replace"), QStringLiteral("ask")},
             false,
             QStringLiteral("What happens to a file that already exists at DEST: skip it, replace it, or "
                            "ask on the terminal (default skip).")},
            {QStringLiteral("playlist"),
             {},
             QStringLiteral("NAME"),
             {},
             false,
             QStringLiteral("Copies only the tracks of the iPod's playlist NAME (may be given more than "
                            "once); --type and --search narrow them further. A name the iPod does not "
                            "have is a usage error.")},
            {QStringLiteral("playlists"),
             {},
             {},
             {},
             false,
             QStringLiteral("Also writes DEST/Playlists/NAME.m3u8 for every playlist that holds a track "
                            "now in DEST, naming the copied files in the playlist's order.")},
            {QStringLiteral("tags"),
             {},
             {},
             {},
             false,
             QStringLiteral("Writes each track's own values as the iPod's database spells them (title, "
                            "artist, album, album artist, genre, year, "
                            "track and disc numbers, composer, compilation, rating and play count) into "
                            "the copies' tags, and keeps each copy's date. A file that is not MP3, MP4, "
                            "WAV or AIFF, does not begin as one (with an ID3 tag or an MPEG frame, an MP4 "
                            "ftyp box, RIFF and WAVE, FORM and AIFF), or is damaged, is copied as it is and "
                            "counted as \"K files kept their own tags\". "
                            "A copy whose file holds no picture of its own also gets its cover from the "
                            "iPod's artwork database, as JPEG; with album folders, each album folder (not "
                            "UNKNOWN, which holds the tracks without an album) gets cover.jpg (the cover of its first "
                            "track that has one) unless it holds a "
                            "cover.jpg in any letter case already. \"C covers\" counts both: each cover "
                            "embedded into a copy and each cover.jpg written.")},
            fromFilesOption(),
            unlistedOption(),
            {QStringLiteral("yes"),
             QStringLiteral("y"),
             {},
             {},
             false,
             QStringLiteral("Agrees to create DEST and to copy as much as fits on a full disk, without "
                            "showing these questions.")},
            quietOption(QStringLiteral("Shows nothing but errors, questions and the summary line: no "
                                       "progress and no completion message.")),
            {QStringLiteral("verbose"),
             QStringLiteral("v"),
             {},
             {},
             false,
             QStringLiteral("Also prints on standard output \"Created DEST\" when DEST was made, and the "
                            "path of each file as it is copied.")},
        };
        copy.arguments = {{QStringLiteral("ROOT"), ArgumentDoc::Kind::IPodRoot},
                          {QStringLiteral("DEST"), ArgumentDoc::Kind::Folder}};

        CommandDoc devices;
        devices.name = QStringLiteral("devices");
        devices.synopsis = QStringLiteral("[--device PATH]... [--quiet]");
        devices.summary = QStringLiteral("Lists the iPods that the window's chooser offers.");
        devices.description =
            QStringLiteral("Lists the iPods that the window's chooser offers, one per line as \"(ROOT) LABEL\": "
                           "mounted volumes that are removable, attached by USB or mounted under /media or "
                           "/run/media and hold an iPod (a track database, a shuffle's iTunesSD, or a media file in "
                           "iPod_Control/Music), then each folder named with --device that holds one. When none is "
                           "found, \"No compatible iPod detected.\" goes to standard "
                           "error (unless --quiet) and the status is still 0.");
        devices.options = {
            helpOption(QStringLiteral("the help of devices")),
            {QStringLiteral("device"),
             {},
             QStringLiteral("PATH"),
             {},
             false,
             QStringLiteral("Also lists the folder PATH when it holds an iPod (repeatable).")},
            quietOption(QStringLiteral("Says nothing when no iPod is found; errors are still shown.")),
        };

        CommandDoc playlists;
        playlists.name = QStringLiteral("playlists");
        playlists.synopsis = QStringLiteral("[--json] [--from-files] [--unlisted] [--quiet] ROOT");
        playlists.summary = QStringLiteral("Prints the playlists of the iPod at ROOT.");
        playlists.description =
            QStringLiteral("Prints the user playlists of the iPod at ROOT in the database's order (the "
                           "master playlist, the whole library, is not one), one \"NAME<TAB>COUNT\" line "
                           "each. ")
            + kIPodRootText;
        playlists.options = {
            helpOption(QStringLiteral("the help of playlists")),
            {QStringLiteral("json"),
             {},
             {},
             {},
             false,
             QStringLiteral("Prints one JSON object per line for each playlist instead, with its name, "
                            "podcast and smart flags and its tracks in order (each track's own artist, "
                            "album and title, and its path).")},
            fromFilesOption(),
            unlistedOption(),
            quietOption(QStringLiteral("Shows no loading progress; errors are still shown.")),
        };
        playlists.arguments = {{QStringLiteral("ROOT"), ArgumentDoc::Kind::IPodRoot}};

        p.commands = {list, copy, devices, playlists};
        p.exitStatuses = {
            {QStringLiteral("0"), QStringLiteral("Done: everything was listed, or every track was copied or "
                                                 "skipped as existing, from a complete library: read from "
                                                 "the iPod's database, from the files of an iPod without "
                                                 "one, or from a shuffle's iTunesSD.")},
            {QStringLiteral("1"), QStringLiteral("Something failed: a file could not be copied, the run "
                                                 "stopped, DEST could not be made, the iPod's database was "
                                                 "damaged (even where the songs read from their files made "
                                                 "up for it), or the output could not be written.")},
            {QStringLiteral("2"), QStringLiteral("Usage error: an unknown option or command, a bad value, "
                                                 "a missing or extra argument.")},
            {QStringLiteral("3"),
             QStringLiteral("Nothing at all was found: ROOT is not a folder, or it holds no database and no "
                            "media file (or only a database that cannot be read).")},
            {QStringLiteral("4"), QStringLiteral("A question was answered Cancel, or could not be asked "
                                                 "without a terminal.")},
            {QStringLiteral("130, 143"), QStringLiteral("Interrupted by SIGINT (Ctrl-C) or SIGTERM; a copy "
                                                        "stops as with the Cancel button.")},
        };
        p.examples = {
            {QStringLiteral("quillet-cli devices"), QStringLiteral("Shows the iPods plugged in.")},
            {QStringLiteral("quillet-cli list /media/alice/IPOD"), QStringLiteral("Shows the library.")},
            {QStringLiteral("quillet-cli list --tsv /media/alice/IPOD > library.tsv"),
             QStringLiteral("Writes the library as a table for a spreadsheet or a script.")},
            {QStringLiteral("quillet-cli copy --type=audio --search='miles davis' /media/alice/IPOD ~/Music"),
             QStringLiteral("Copies the audio tracks that match the search into ~/Music/ARTIST/ALBUM/.")},
            {QStringLiteral("quillet-cli copy --folders=none --name=artist,track --existing=replace --yes "
                            "/media/alice/IPOD /srv/music"),
             QStringLiteral("Copies everything into one folder, replacing files already there, without "
                            "asking.")},
        };
        p.seeAlso = {QStringLiteral("quillet(1)")};
        return p;
    }();
    return doc;
}

const ProgramDoc& quillet()
{
    static const ProgramDoc doc = [] {
        ProgramDoc p;
        p.name = QStringLiteral("quillet");
        p.summary = QStringLiteral("copy music and video off an iPod");
        p.synopsis = {QStringLiteral("[--device PATH]... [--no-scan] [--from-files] [ROOT]"),
                      QStringLiteral("--help | --version")};
        p.description =
            QStringLiteral("Quillet copies music and video off an iPod onto the computer. It reads the iPod's own "
                           "track database (the classic iTunesDB, or the SQLite library of newer models), shows the "
                           "library as artists, albums and songs with tick boxes, a type filter and a search box, and "
                           "copies what is ticked into a folder of your choice, named and sorted the way you choose. "
                           "It never writes to the iPod.\n\n"
                           "The iPods offered are the mounted volumes that are removable, attached by USB or mounted "
                           "under /media or /run/media and hold an iPod (a track database, a shuffle's iTunesSD, or "
                           "a media file in iPod_Control/Music), and the folders named with --device. ROOT, the "
                           "folder an iPod is mounted at, is offered the same way and chosen at start, so that a "
                           "desktop can open a plugged-in iPod with Quillet; otherwise the iPod chosen last is "
                           "chosen again when it is there. When the database is missing, holds no track or cannot "
                           "be read, the songs are read from their own files, named by their tags; the songs a "
                           "database does not list are always added. "
                           "The window system's own options (such as -platform or -style) are "
                           "understood as in every Qt program. The command line is read before the display is "
                           "opened, so a usage error is said even where there is no display.");
        p.options = {
            helpOption(QStringLiteral("this help")),
            {QStringLiteral("version"),
             {},
             {},
             {},
             false,
             QStringLiteral("Prints \"quillet VERSION\" to standard output and exits.")},
            {QStringLiteral("device"),
             {},
             QStringLiteral("PATH"),
             {},
             false,
             QStringLiteral("Also offers the folder PATH as an iPod (repeatable): an iPod backup, a "
                            "disk image mounted anywhere.")},
            {QStringLiteral("no-scan"),
             {},
             {},
             {},
             false,
             QStringLiteral("Offers only the folders named with --device: the mounted volumes are not "
                            "looked at, so an iPod plugged in is not offered (nor loaded first).")},
            {QStringLiteral("from-files"),
             {},
             {},
             {},
             false,
             QStringLiteral("Reads every song from its own file in the iPod's Music folders (names from "
                            "the file's tags) instead of from the iPod's database.")},
        };
        p.exitStatuses = {
            {QStringLiteral("0"), QStringLiteral("The window was closed.")},
            {QStringLiteral("1"), QStringLiteral("The display could not be opened (\"quillet: cannot open "
                                                 "the display\").")},
            {QStringLiteral("2"), QStringLiteral("Usage error: an unknown option, a missing value or more "
                                                 "than one ROOT.")},
        };
        p.examples = {
            {QStringLiteral("quillet"), QStringLiteral("Opens the window on the iPods plugged in.")},
            {QStringLiteral("quillet --device ~/ipod-backup"),
             QStringLiteral("Also offers a copy of an iPod kept in a folder.")},
            {QStringLiteral("quillet /media/alice/IPOD"),
             QStringLiteral("Opens the window on the iPod mounted at /media/alice/IPOD.")},
            {QStringLiteral("quillet --no-scan --device ~/ipod-backup"),
             QStringLiteral("Opens the window on that copy alone, with an iPod plugged in or not.")},
        };
        p.files = QStringLiteral("~/.config/Quillet/Quillet.conf holds the window's settings: the "
                                 "destination folder, the folder and naming choices, the window's "
                                 "place and size, and which iPod was chosen last.\n\n"
                                 "$XDG_CACHE_HOME/quillet/ (~/.cache/quillet/ by default) keeps what was "
                                 "read from the tags of an iPod's songs, one file per iPod, so that they "
                                 "are not read again while the files are unchanged.");
        p.seeAlso = {QStringLiteral("quillet-cli(1)")};
        return p;
    }();
    return doc;
}

const CommandDoc* findCommand(const ProgramDoc& program, const QString& name)
{
    for (const CommandDoc& command : program.commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

void addOptions(QCommandLineParser& parser, const std::vector<OptionDoc>& options)
{
    for (const OptionDoc& option : options) {
        QStringList names;
        if (!option.shortName.isEmpty())
            names << option.shortName;
        names << option.name;
        parser.addOption(QCommandLineOption(names, option.description, option.valueName));
    }
}

QString parseComplaint(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return QStringLiteral("unknown option %1%2").arg(name.size() == 1 ? "-" : "--", name);
    }
    // Qt's own texts otherwise: "Missing value after '--folders'.", "Unexpected value after ...".
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// ---- Plain text -------------------------------------------------------------------------------

namespace {

constexpr qsizetype kTextWidth = 79;

/// `text` broken at spaces into lines of at most kTextWidth, each starting with `indent` spaces;
/// the first line starts at column `firstColumn` (its indent already written by the caller).
QString wrapped(const QString& text, qsizetype indent, qsizetype firstColumn)
{
    QString out;
    qsizetype column = firstColumn;
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lineEmpty && column + 1 + word.size() > kTextWidth) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out + QLatin1Char('\n');
}

QString paragraphs(const QString& text, qsizetype indent)
{
    QString out;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QString(indent, QLatin1Char(' ')) + wrapped(paragraph, indent, indent);
    }
    return out;
}

QString optionLabel(const OptionDoc& option)
{
    QString label = option.shortName.isEmpty() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(option.shortName);
    label += QStringLiteral("--") + option.name;
    if (!option.valueName.isEmpty())
        label += QLatin1Char('=') + option.valueName;
    return label;
}

QString optionsText(const std::vector<OptionDoc>& options, qsizetype indent)
{
    constexpr qsizetype kLabelWidth = 24;
    QString out;
    for (const OptionDoc& option : options) {
        const QString label = QString(indent, QLatin1Char(' ')) + optionLabel(option);
        const qsizetype column = indent + kLabelWidth;
        if (label.size() + 2 > column)
            out += label + QLatin1Char('\n') + QString(column, QLatin1Char(' '));
        else
            out += label.leftJustified(column, QLatin1Char(' '));
        out += wrapped(option.description, column, column);
    }
    return out;
}

QString exitStatusText(const ProgramDoc& program)
{
    QString out = QStringLiteral("Exit status:\n");
    for (const ExitStatusDoc& status : program.exitStatuses)
        out +=
            QStringLiteral("  ") + status.status.leftJustified(10, QLatin1Char(' ')) + wrapped(status.meaning, 12, 12);
    return out;
}

QString synopsisText(const ProgramDoc& program)
{
    QString out;
    for (const QString& line : program.synopsis)
        out += (out.isEmpty() ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + program.name + QLatin1Char(' ')
               + line + QLatin1Char('\n');
    return out;
}

}  // namespace

QString helpText(const ProgramDoc& program)
{
    QString out = synopsisText(program) + QLatin1Char('\n') + paragraphs(program.description, 0);
    if (!program.commands.empty()) {
        out += QStringLiteral("\nCommands:\n");
        for (const CommandDoc& command : program.commands) {
            out += QStringLiteral("  %1 %2 %3\n").arg(program.name, command.name, command.synopsis);
            out += QStringLiteral("      ") + wrapped(command.summary, 6, 6);
            out += optionsText(command.options, 6);
            out += QLatin1Char('\n');
        }
        out += QStringLiteral("Options:\n");
    } else {
        out += QStringLiteral("\nOptions:\n");
    }
    out += optionsText(program.options, 2);
    out += QLatin1Char('\n') + exitStatusText(program);
    if (!program.examples.empty()) {
        out += QStringLiteral("\nExamples:\n");
        for (const ExampleDoc& example : program.examples)
            out += QStringLiteral("  ") + example.command + QLatin1Char('\n') + QStringLiteral("      ")
                   + wrapped(example.explanation, 6, 6);
    }
    if (!program.commands.empty())
        out += QStringLiteral("\nSee '%1 COMMAND --help' for one command, and 'man %1'.\n").arg(program.name);
    return out;
}

QString commandHelpText(const ProgramDoc& program, const CommandDoc& command)
{
    QString out = QStringLiteral("Usage: %1 %2 %3\n\n").arg(program.name, command.name, command.synopsis);
    out += paragraphs(command.description, 0);
    out += QStringLiteral("\nOptions:\n") + optionsText(command.options, 2);
    out += QLatin1Char('\n') + exitStatusText(program);
    return out;
}

QString usageText(const ProgramDoc& program, const CommandDoc* command)
{
    if (!command)
        return QStringLiteral("usage: %1 %2\nTry '%1 --help' for more.\n").arg(program.name, program.synopsis.value(0));
    return QStringLiteral("usage: %1 %2 %3\nTry '%1 %2 --help' for more.\n")
        .arg(program.name, command->name, command->synopsis);
}

// ---- Man page ---------------------------------------------------------------------------------

namespace {

/// Text for roff: a backslash as \e, every "-" as \- (a real minus, so "--quiet" can be searched
/// for and copied out of the page), and a leading "." or "'" made harmless.
QString roff(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString roffOptionLabel(const OptionDoc& option)
{
    QString label;
    if (!option.shortName.isEmpty())
        label += QStringLiteral("\\fB\\-%1\\fR, ").arg(roff(option.shortName));
    label += QStringLiteral("\\fB\\-\\-%1\\fR").arg(roff(option.name));
    if (!option.valueName.isEmpty())
        label += QStringLiteral("=\\fI%1\\fR").arg(roff(option.valueName));
    return label;
}

QString roffOptions(const std::vector<OptionDoc>& options)
{
    QString out;
    for (const OptionDoc& option : options)
        out += QStringLiteral(".TP\n") + roffOptionLabel(option) + QLatin1Char('\n') + roff(option.description)
               + QLatin1Char('\n');
    return out;
}

QString roffParagraphs(const QString& text)
{
    QString out;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n")))
        out += QStringLiteral(".PP\n") + roff(paragraph) + QLatin1Char('\n');
    return out;
}

}  // namespace

QString manPage(const ProgramDoc& program)
{
    QString out;
    out += QStringLiteral(".\\\" Written by the build from the program's own option table.\n");
    out += QStringLiteral(".TH %1 1 \"%2\" \"%3 %4\" \"User Commands\"\n")
               .arg(roff(program.name.toUpper()), releaseDate(), roff(program.name), version());
    out += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(roff(program.name), roff(program.summary));
    out += QStringLiteral(".SH SYNOPSIS\n.nf\n");
    if (program.commands.empty()) {
        for (const QString& line : program.synopsis)
            out += QStringLiteral("\\fB%1\\fR %2\n").arg(roff(program.name), roff(line));
    } else {
        for (const CommandDoc& command : program.commands)
            out += QStringLiteral("\\fB%1 %2\\fR %3\n")
                       .arg(roff(program.name), roff(command.name), roff(command.synopsis));
        out += QStringLiteral("\\fB%1\\fR \\fICOMMAND\\fR \\-\\-help\n").arg(roff(program.name));
        out += QStringLiteral("\\fB%1\\fR \\-\\-help | \\-\\-version\n").arg(roff(program.name));
    }
    out += QStringLiteral(".fi\n.SH DESCRIPTION\n") + roffParagraphs(program.description);
    if (!program.commands.empty()) {
        out += QStringLiteral(".SH COMMANDS\n");
        for (const CommandDoc& command : program.commands) {
            out += QStringLiteral(".SS %1 %2\n").arg(roff(command.name), roff(command.synopsis));
            out += roffParagraphs(command.description);
            out += roffOptions(command.options);
        }
    }
    out += QStringLiteral(".SH OPTIONS\n") + roffOptions(program.options);
    out += QStringLiteral(".SH EXIT STATUS\n");
    for (const ExitStatusDoc& status : program.exitStatuses)
        out += QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(status.status), roff(status.meaning));
    if (!program.examples.empty()) {
        out += QStringLiteral(".SH EXAMPLES\n");
        for (const ExampleDoc& example : program.examples)
            out += QStringLiteral(".PP\n%1\n.RS\n.nf\n%2\n.fi\n.RE\n")
                       .arg(roff(example.explanation), roff(example.command));
    }
    if (!program.files.isEmpty())
        out += QStringLiteral(".SH FILES\n") + roffParagraphs(program.files);
    if (!program.seeAlso.isEmpty()) {
        QStringList refs;
        for (const QString& ref : program.seeAlso) {
            const qsizetype paren = ref.indexOf(QLatin1Char('('));
            refs << QStringLiteral("\\fB%1\\fR%2").arg(roff(ref.left(paren)), ref.mid(paren));
        }
        out += QStringLiteral(".SH SEE ALSO\n") + refs.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    return out;
}

// ---- Bash completion --------------------------------------------------------------------------

namespace {

QString longNames(const std::vector<OptionDoc>& options)
{
    QStringList names;
    for (const OptionDoc& option : options)
        names << QStringLiteral("--") + option.name + (option.valueName.isEmpty() ? QString() : QStringLiteral("="));
    return names.join(QLatin1Char(' '));
}

QString valuedNames(const std::vector<OptionDoc>& options)
{
    QStringList names;
    for (const OptionDoc& option : options)
        if (!option.valueName.isEmpty())
            names << QStringLiteral("--") + option.name;
    return names.join(QLatin1Char(' '));
}

const char kCompletionBody[] = R"BASH(
# The roots of the iPods that "quillet-cli devices" finds; each of its lines is "(ROOT) LABEL".
_quillet_cli_ipod_roots()
{
    local line
    while IFS= read -r line; do
        [[ $line == '('* ]] || continue
        line=${line#'('}
        printf '%s\n' "${line%%') '*}"
    done < <("$1" devices 2>/dev/null)
}

_quillet_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # The program as typed, so that a copy run by its path asks itself for the iPods.
    local program=${COMP_WORDS[0]}
    [[ $program == */* && -x $program ]] || program=quillet-cli

    # The command is the first word after the program that is not an option.
    local command= i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} != -* ]]; then
            command=${COMP_WORDS[i]}
            break
        fi
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$_quillet_cli_global_options" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$_quillet_cli_commands" -- "$cur"))
        fi
        return 0
    fi
    local first=$((i + 1))
    local options= valued= arguments=
    _quillet_cli_command "$command" || return 0

    # An option's value: "--type=au" as one word, "--type" "=" "au" where "=" breaks words (bash's
    # default), or "--type" "au".
    local option= value=$cur prefix=
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=
    elif [[ $cur == = && $prev == --* ]]; then
        option=$prev value=
    elif [[ $prev == = ]] && ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 2]} == --* ]]; then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ " $valued " == *" $prev "* ]]; then
        option=$prev
    fi
    if [[ -n $option ]]; then
        [[ " $valued " == *" $option "* ]] || return 0
        local words= list=
        _quillet_cli_values "$command" "$option"
        if [[ $words == @folders ]]; then
            compopt -o filenames
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$value"))
        elif [[ -n $words ]]; then
            local head=
            if [[ -n $list && $value == *,* ]]; then
                head=${value%,*},
                value=${value##*,}
            fi
            COMPREPLY=($(compgen -P "$prefix$head" -W "$words" -- "$value"))
        fi
        return 0
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
        return 0
    fi

    # Which argument this word is: count the earlier ones, leaving out options and their values.
    local n=0 word ended=
    for ((i = first; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -- ]]; then
            ended=1
        elif [[ -z $ended && " $valued " == *" $word "* ]]; then
            if [[ ${COMP_WORDS[i + 1]} == = ]]; then ((i += 2)); else ((i += 1)); fi
        elif [[ -z $ended && $word == -* ]]; then
            :
        else
            ((n++))
        fi
    done
    local kinds=($arguments)
    compopt -o filenames
    local IFS=$'\n'
    case ${kinds[n]} in
    root)
        COMPREPLY=($(compgen -W "$(_quillet_cli_ipod_roots "$program")" -- "$cur") $(compgen -d -- "$cur"))
        ;;
    folder)
        COMPREPLY=($(compgen -d -- "$cur"))
        ;;
    esac
    return 0
}
complete -F _quillet_cli quillet-cli
)BASH";

}  // namespace

QString bashCompletion(const ProgramDoc& program)
{
    QString out = QStringLiteral("# bash completion for %1\n"
                                 "# Written by the build from %1's own option table.\n\n")
                      .arg(program.name);
    QStringList commandNames;
    for (const CommandDoc& command : program.commands)
        commandNames << command.name;
    QStringList globals;
    for (const OptionDoc& option : program.options) {
        globals << QStringLiteral("--") + option.name;
        if (!option.shortName.isEmpty())
            globals << QStringLiteral("-") + option.shortName;
    }
    out += QStringLiteral("_quillet_cli_commands='%1'\n").arg(commandNames.join(QLatin1Char(' ')));
    out += QStringLiteral("_quillet_cli_global_options='%1'\n\n").arg(globals.join(QLatin1Char(' ')));

    // A command's options (as offered), the options that take a value, and its arguments' kinds.
    out += QStringLiteral("_quillet_cli_command()\n{\n    case $1 in\n");
    for (const CommandDoc& command : program.commands) {
        QStringList kinds;
        for (const ArgumentDoc& argument : command.arguments)
            kinds << (argument.kind == ArgumentDoc::Kind::IPodRoot ? QStringLiteral("root") : QStringLiteral("folder"));
        out += QStringLiteral("    %1)\n        options='%2'\n        valued='%3'\n"
                              "        arguments='%4'\n        ;;\n")
                   .arg(command.name, longNames(command.options), valuedNames(command.options),
                        kinds.join(QLatin1Char(' ')));
    }
    out += QStringLiteral("    *) return 1 ;;\n    esac\n}\n\n");

    // The words an option's value may be; "@folders" for a folder.
    out += QStringLiteral("_quillet_cli_values()\n{\n    case \"$1 $2\" in\n");
    for (const CommandDoc& command : program.commands)
        for (const OptionDoc& option : command.options) {
            if (option.valueName.isEmpty())
                continue;
            QString words = option.values.join(QLatin1Char(' '));
            if (option.valueName == QLatin1String("PATH"))
                words = QStringLiteral("@folders");
            if (words.isEmpty())
                continue;
            out += QStringLiteral("    \"%1 --%2\") words='%3' list=%4 ;;\n")
                       .arg(command.name, option.name, words, option.commaList ? QStringLiteral("1") : QString());
        }
    out += QStringLiteral("    esac\n}\n");
    out += QString::fromUtf8(kCompletionBody);
    return out;
}

}  // namespace quillet::docs
