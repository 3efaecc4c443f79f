// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli list [--tsv|--json] [--from-files] [--unlisted] [--quiet] ROOT: the library of the
// iPod at ROOT, as the window would load it; --json adds what the database knows of each track
// beyond the tree.
//
// Exit status: 0 listed (also an empty library), 1 a database was damaged (what was read of it,
// and the files it did not list, are listed) or the listing could not be written, 2 usage, 3
// nothing at all was found under ROOT.

#include "cli_commands.h"
#include "cli_json.h"
#include "cli_load.h"
#include "cli_output.h"

#include "browser/browser.h"
#include "library/library_tree.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>

#include <charconv>
#include <cstdio>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillet::cli {

namespace {

int listUsage(const QString& complaint)
{
    return usageError("list", complaint);
}

/// Writes the byte `c` of a TSV field at `out`, escaped, and returns the end.
char* putEscaped(char* out, char c)
{
    switch (c) {
    case '\\':
        *out++ = '\\';
        *out++ = '\\';
        break;
    case '\t':
        *out++ = '\\';
        *out++ = 't';
        break;
    case '\r':
        *out++ = '\\';
        *out++ = 'r';
        break;
    case '\n':
        *out++ = '\\';
        *out++ = 'n';
        break;
    default:
        *out++ = c;
    }
    return out;
}

/// The most bytes a field of `units` UTF-16 code units can take in the listing: three per unit
/// (a unit beyond ASCII is at most three UTF-8 bytes, an escaped ASCII one two).
constexpr qsizetype tsvRoom(qsizetype units)
{
    return 3 * units;
}

/// Writes a field of the TSV listing at `out` and returns the end: backslash, tab, CR and LF
/// written as \\, \t, \r and \n, so every track stays on one line and the columns cannot shift.
/// There must be tsvRoom(field.size()) bytes free at `out`. Runs of printable ASCII without a
/// backslash (nearly every field) are narrowed eight units at a time; the rest goes one unit at
/// a time, and from the first unit beyond ASCII on through one UTF-8 conversion.
char* putTsvField(char* out, const QString& field)
{
    const auto* units = reinterpret_cast<const char16_t*>(field.utf16());
    const qsizetype count = field.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i printableSpan = _mm_set1_epi16(0x7F - 0x20);
    const __m128i backslash = _mm_set1_epi16('\\');
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // Outside 0x20..0x7E once shifted down by 0x20 (wrapping), or a backslash: not plain.
        const __m128i outside = _mm_subs_epu16(_mm_sub_epi16(v, space), printableSpan);
        const __m128i odd = _mm_or_si128(outside, _mm_cmpeq_epi16(v, backslash));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(odd, _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
        out += 8;
    }
#endif
    for (; i < count && units[i] < 0x80; ++i)
        out = putEscaped(out, static_cast<char>(units[i]));
    if (i == count)
        return out;
    const QByteArray rest = QStringView(field).sliced(i).toUtf8();
    for (const char c : rest)
        out = putEscaped(out, c);
    return out;
}

/// Writes a number of the TSV listing in decimal, as QByteArray::number writes it, at `out`
/// (room for 20 bytes) and returns the end.
char* putTsvNumber(char* out, qint64 number)
{
    return std::to_chars(out, out + 20, number).ptr;
}

bool writeBytes(const QByteArray& bytes)
{
    return writeOut(bytes);
}

bool writeBytes(const char* bytes, size_t size)
{
    return writeOut(bytes, size);
}

const QByteArray kTsvHeader = "artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n";

bool writeTsv(const ArtistList& artists)
{
    // The lines are gathered into blocks of about this size, each written with one call: the
    // listing of a full iPod is megabytes, and a call per line would cost more than the text.
    constexpr size_t kBlock = 256 * 1024;
    constexpr qsizetype kNumbersRoom = 3 * 20 + 7;  // three numbers, six tabs and the newline
    bool ok = writeBytes(kTsvHeader);
    std::vector<char> block(kBlock);
    char* out = block.data();
    for (const ArtistRecord& artist : artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                const auto room = static_cast<size_t>(
                    tsvRoom(artist.Name.size() + album.Name.size() + track.Title.size() + track.Path.size())
                    + kNumbersRoom);
                if (static_cast<size_t>(block.data() + block.size() - out) < room) {
                    ok = writeBytes(block.data(), static_cast<size_t>(out - block.data())) && ok;
                    if (block.size() < room)
                        block.resize(room);  // a line longer than a block gets a block of its own
                    out = block.data();
                }
                out = putTsvField(out, artist.Name);
                *out++ = '\t';
                out = putTsvField(out, album.Name);
                *out++ = '\t';
                out = putTsvNumber(out, track.TrackNumber);
                *out++ = '\t';
                out = putTsvField(out, track.Title);
                *out++ = '\t';
                out = putTsvNumber(out, track.FileSize);
                *out++ = '\t';
                out = putTsvNumber(out, track.Kind);
                *out++ = '\t';
                out = putTsvField(out, track.Path.toString());
                *out++ = '\n';
            }
    return writeBytes(block.data(), static_cast<size_t>(out - block.data())) && ok;
}

QByteArray counted(qsizetype n, const char* noun)
{
    return QByteArray::number(n) + ' ' + noun + (n == 1 ? "" : "s");
}

/// A size as the window's selection summary writes it: "0 KB", "1.5 MB", "1.04 GB".
QByteArray sizeText(qint64 bytes)
{
    return Browser::GetSizeInText(static_cast<double>(bytes)).toUtf8();
}

QByteArray kindText(qint16 kind)
{
    switch (kind) {
    case 1:
        return "audio";
    case 2:
        return "video";
    default:
        return "other";
    }
}

/// The tree for a person: artists, their albums indented, their tracks below; then the counts.
bool writeTree(const ArtistList& artists, qint64 totalSize)
{
    bool ok = true;
    qsizetype albums = 0;
    qsizetype tracks = 0;
    QByteArray line;
    for (const ArtistRecord& artist : artists) {
        ok = writeBytes(oneLine(artist.Name) + '\n') && ok;
        for (const AlbumRecord& album : artist.Albums) {
            ++albums;
            ok = writeBytes("  " + oneLine(album.Name) + '\n') && ok;
            for (const TrackRecord& track : album.Tracks) {
                ++tracks;
                line = "    ";
                if (track.TrackNumber != 0)
                    line += QByteArray::number(track.TrackNumber).rightJustified(3, ' ') + ". ";
                else
                    line += "     ";
                line += oneLine(track.Title);
                line += "  (" + kindText(track.Kind) + ", " + sizeText(track.FileSize) + ")\n";
                ok = writeBytes(line) && ok;
            }
        }
    }
    const QByteArray summary = counted(static_cast<qsizetype>(artists.size()), "artist") + ", "
                               + counted(albums, "album") + ", " + counted(tracks, "track") + ", " + sizeText(totalSize)
                               + '\n';
    return writeBytes(summary) && ok;
}

/// One JSON object per track, in list order, with the track's details; the songs from
/// `firstUnlisted` on (a DetailIndex, -1 for none) are marked as ones the database did not list.
bool writeJson(const Library& library, qint32 firstUnlisted)
{
    bool ok = true;
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks) {
                const bool known =
                    track.DetailIndex >= 0 && static_cast<size_t>(track.DetailIndex) < library.Details.size();
                QByteArray line = trackJson(library, artist, album, track,
                                            known ? &library.Details[static_cast<size_t>(track.DetailIndex)] : nullptr);
                if (firstUnlisted >= 0 && track.DetailIndex >= firstUnlisted)
                    line.insert(line.size() - 2, ",\"unlisted\":true");  // before the closing "}\n"
                ok = writeBytes(line) && ok;
            }
    return ok;
}

}  // namespace

int runList(const QStringList& args)
{
    QCommandLineParser parser;
    if (const int status = parseCommandLine("list", args, parser); status >= 0)
        return status;
    const bool tsv = parser.isSet(QStringLiteral("tsv"));
    const bool json = parser.isSet(QStringLiteral("json"));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return listUsage(QStringLiteral("one ROOT only"));
    if (positional.isEmpty() || positional.first().isEmpty())
        return listUsage(QStringLiteral("ROOT is missing"));
    if (tsv && json)
        return listUsage(QStringLiteral("--tsv and --json exclude each other"));
    const QString root = positional.first();

    Library library;
    // Only --json shows the tracks' details; the other listings leave them unread.
    const LoadOutcome load = loadIPod(root, library, !parser.isSet(QStringLiteral("quiet")),
                                      loadRequest(parser, json ? LoadScope::Everything : LoadScope::WithoutDetails));
    if (!load.databaseRead)
        return load.status;
    // A database that failed before its first track still gives the TSV header below.
    const int status = load.status;

    if (library.TrackCount < 1) {
        // Without a track the tree holds nothing worth showing (the SQLite reader leaves one
        // empty slot), exactly as the window then shows no list.
        std::fputs("No music found.\n", stderr);
        const bool written = !tsv || writeBytes(kTsvHeader);
        if (!finishOut() || !written)
            return 1;
        return status;
    }

    const bool written = tsv    ? writeTsv(library.Artists)
                         : json ? writeJson(library, load.firstUnlisted)
                                : writeTree(library.Artists, library.TotalSize);
    if (!finishOut() || !written)
        return 1;
    return status;
}

}  // namespace quillet::cli
