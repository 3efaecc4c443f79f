// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "cli_json.h"

#include "library/library_tree.h"

#include <QDateTime>

namespace quillet::cli {

namespace {

void appendKey(QByteArray& out, const char* key)
{
    out += ",\"";
    out += key;
    out += "\":";
}

void appendText(QByteArray& out, const char* key, const QString& value)
{
    if (value.isEmpty())
        return;
    appendKey(out, key);
    appendJsonString(out, value);
}

template <typename T> void appendNumber(QByteArray& out, const char* key, const std::optional<T>& value)
{
    if (!value)
        return;
    appendKey(out, key);
    out += QByteArray::number(*value);
}

template <typename T> void appendNumber(QByteArray& out, const char* key, OptionalNumber<T> value)
{
    appendNumber(out, key, value.toOptional());
}

/// A date as ISO 8601 in local time with its offset from UTC ("2020-01-01T01:00:00+01:00").
void appendDate(QByteArray& out, const char* key, const std::optional<qint64>& secondsSince1970)
{
    if (!secondsSince1970)
        return;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(*secondsSince1970);
    appendKey(out, key);
    appendJsonString(out, local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate));
}

}  // namespace

void appendJsonString(QByteArray& out, const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

QByteArray trackJson(const Library& library, const ArtistRecord& artist, const AlbumRecord& album,
                     const TrackRecord& track, const TrackDetails* details)
{
    // The track's own names, as its database spells them, rather than its group's.
    QByteArray out = "{\"artist\":";
    appendJsonString(out, trackArtist(library, track, artist.Name));
    appendKey(out, "album");
    appendJsonString(out, trackAlbum(library, track, album.Name));
    appendKey(out, "title");
    appendJsonString(out, track.Title);
    appendKey(out, "track");
    out += QByteArray::number(track.TrackNumber);
    appendKey(out, "size");
    out += QByteArray::number(track.FileSize);
    appendKey(out, "kind");
    out += QByteArray::number(track.Kind);
    appendKey(out, "path");
    appendJsonString(out, track.Path.toString());
    if (details) {
        const TrackDetails& d = *details;
        appendText(out, "genre", d.Genre);
        appendNumber(out, "year", d.Year);
        appendNumber(out, "disc", d.DiscNumber);
        appendNumber(out, "disc_count", d.DiscCount);
        appendNumber(out, "track_count", d.TrackCount);
        appendText(out, "album_artist", d.AlbumArtist);
        appendText(out, "composer", d.Composer);
        if (d.Compilation) {
            appendKey(out, "compilation");
            out += *d.Compilation ? "true" : "false";
        }
        appendNumber(out, "rating", d.Rating);
        appendNumber(out, "play_count", d.PlayCount);
        appendNumber(out, "skip_count", d.SkipCount);
        appendDate(out, "last_played", d.LastPlayed);
        appendDate(out, "date_added", d.DateAdded);
        appendNumber(out, "duration_ms", d.DurationMs);
    }
    out += "}\n";
    return out;
}

std::vector<TrackPlace> tracksByDetailIndex(const Library& library)
{
    std::vector<TrackPlace> places(library.Details.size());
    for (const ArtistRecord& artist : library.Artists)
        for (const AlbumRecord& album : artist.Albums)
            for (const TrackRecord& track : album.Tracks)
                if (track.DetailIndex >= 0 && static_cast<size_t>(track.DetailIndex) < places.size())
                    places[static_cast<size_t>(track.DetailIndex)] = {&artist, &album, &track};
    return places;
}

QByteArray playlistJson(const Library& library, const PlaylistRecord& playlist, const std::vector<TrackPlace>& places)
{
    QByteArray out = "{\"name\":";
    appendJsonString(out, playlist.Name);
    appendKey(out, "podcast");
    out += playlist.Podcast ? "true" : "false";
    appendKey(out, "smart");
    out += playlist.Smart ? "true" : "false";
    appendKey(out, "tracks");
    out += '[';
    bool first = true;
    for (const qint32 index : playlist.Tracks) {
        if (index < 0 || static_cast<size_t>(index) >= places.size() || !places[static_cast<size_t>(index)].track)
            continue;
        const TrackPlace& place = places[static_cast<size_t>(index)];
        if (!first)
            out += ',';
        first = false;
        out += "{\"artist\":";
        appendJsonString(out, trackArtist(library, *place.track, place.artist->Name));
        appendKey(out, "album");
        appendJsonString(out, trackAlbum(library, *place.track, place.album->Name));
        appendKey(out, "title");
        appendJsonString(out, place.track->Title);
        appendKey(out, "path");
        appendJsonString(out, place.track->Path.toString());
        out += '}';
    }
    out += "]}\n";
    return out;
}

}  // namespace quillet::cli
