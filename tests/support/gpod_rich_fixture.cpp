// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/gpod_rich_fixture.h"

#include "support/gpod_database.h"

#include "support/quiet_output.h"

#include <QDateTime>
#include <QHash>

#include <cstdio>

#ifdef QUILLET_HAVE_LIBGPOD
#include <fcntl.h>
#include <gpod/itdb.h>
#include <unistd.h>
#endif

namespace quillet::test {

namespace {

// libgpod's media-type bits, spelled out so that the library description needs no libgpod.
constexpr quint32 kMovie = 0x2;
constexpr quint32 kPodcast = 0x4;
constexpr quint32 kAudioBook = 0x8;
constexpr quint32 kMusicVideo = 0x20;
constexpr quint32 kTvShow = 0x40;

qint64 utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

#ifdef QUILLET_HAVE_LIBGPOD

gchar* dupOrNull(const QString& s)
{
    return s.isEmpty() ? nullptr : g_strdup(s.toUtf8().constData());
}

QString fromUtf8(const gchar* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

Itdb_Track* newTrack(const RichGpodTrack& t, int index)
{
    Itdb_Track* track = itdb_track_new();
    track->title = dupOrNull(t.title);
    track->artist = dupOrNull(t.artist);
    track->album = dupOrNull(t.album);
    track->albumartist = dupOrNull(t.albumArtist);
    track->composer = dupOrNull(t.composer);
    track->genre = dupOrNull(t.genre);
    track->filetype = dupOrNull(t.filetype);
    track->ipod_path = dupOrNull(t.ipodPath);
    track->mediatype = t.mediaType;
    track->size = t.size;
    track->tracklen = t.durationMs;
    track->track_nr = t.trackNumber;
    track->tracks = t.trackCount;
    track->cd_nr = t.discNumber;
    track->cds = t.discCount;
    track->year = t.year;
    track->compilation = t.compilation ? 1 : 0;
    track->rating = t.rating;
    track->app_rating = static_cast<guint8>(t.rating);
    track->playcount = t.playCount;
    track->skipcount = t.skipCount;
    track->time_played = static_cast<time_t>(t.lastPlayed);
    track->last_skipped = static_cast<guint32>(t.lastSkipped);
    track->time_added = static_cast<time_t>(t.dateAdded);
    track->time_modified = static_cast<time_t>(t.dateAdded);
    track->bitrate = t.mediaType & (kMovie | kMusicVideo | kTvShow) ? 1500 : 256;
    track->samplerate = 44100;
    track->transferred = TRUE;
    track->dbid = guint64{0x51554c5249434800} + static_cast<guint64>(index + 1);
    track->dbid2 = track->dbid;
    return track;
}

QString writeRich(const QString& root, GpodFormat format, const RichGpodLibrary& library)
{
    // The plain writer prepares the folders and, for the nano, the device files that make
    // libgpod take the folder for a SQLite iPod; its empty database is then written over.
    const QString prepared = writeGpodLibrary(root, format, {});
    if (!prepared.isEmpty())
        return prepared;

    Itdb_Playlist* mpl = nullptr;
    Itdb_iTunesDB* itdb = newGpodDatabase(root, "Quillet Rich iPod", &mpl);

    std::vector<Itdb_Track*> tracks;
    tracks.reserve(library.tracks.size());
    for (size_t i = 0; i < library.tracks.size(); ++i) {
        Itdb_Track* track = newTrack(library.tracks[i], static_cast<int>(i));
        itdb_track_add(itdb, track, -1);
        itdb_playlist_add_track(mpl, track, -1);
        tracks.push_back(track);
    }

    for (const RichGpodPlaylist& p : library.playlists) {
        const QByteArray name = p.name.toUtf8();
        Itdb_Playlist* pl = itdb_playlist_new(name.constData(), p.smart ? TRUE : FALSE);
        if (p.smart) {
            // Rules are stored as a real iPod has them ("rating above 3 stars"), but the members
            // are fixed: libgpod would otherwise re-evaluate a live playlist when it writes.
            pl->splpref.liveupdate = FALSE;
            Itdb_SPLRule* rule =
                pl->splrules.rules ? static_cast<Itdb_SPLRule*>(pl->splrules.rules->data) : itdb_splr_add_new(pl, -1);
            rule->field = ITDB_SPLFIELD_RATING;
            rule->action = ITDB_SPLACTION_IS_GREATER_THAN;
            rule->fromvalue = 60;
            rule->fromunits = 1;
            itdb_splr_validate(rule);
        }
        if (p.podcast)
            itdb_playlist_set_podcasts(pl);
        itdb_playlist_add(itdb, pl, -1);
        for (int index : p.tracks) {
            if (index < 0 || static_cast<size_t>(index) >= tracks.size()) {
                itdb_free(itdb);
                return QStringLiteral("playlist \"%1\" names track %2 of %3").arg(p.name).arg(index).arg(tracks.size());
            }
            itdb_playlist_add_track(pl, tracks[static_cast<size_t>(index)], -1);
        }
    }

    const QString message = writeGpodDatabase(itdb);
    itdb_free(itdb);
    return message;
}

RichGpodTrack richTrackOf(const Itdb_Track* track)
{
    RichGpodTrack t;
    t.title = fromUtf8(track->title);
    t.artist = fromUtf8(track->artist);
    t.album = fromUtf8(track->album);
    t.albumArtist = fromUtf8(track->albumartist);
    t.composer = fromUtf8(track->composer);
    t.genre = fromUtf8(track->genre);
    t.filetype = fromUtf8(track->filetype);
    t.mediaType = track->mediatype;
    t.ipodPath = fromUtf8(track->ipod_path);
    t.size = track->size;
    t.durationMs = track->tracklen;
    t.trackNumber = track->track_nr;
    t.trackCount = track->tracks;
    t.discNumber = track->cd_nr;
    t.discCount = track->cds;
    t.year = track->year;
    t.compilation = track->compilation != 0;
    t.rating = track->rating;
    t.playCount = track->playcount;
    t.skipCount = track->skipcount;
    t.lastPlayed = static_cast<qint64>(track->time_played);
    t.lastSkipped = static_cast<qint64>(track->last_skipped);
    t.dateAdded = static_cast<qint64>(track->time_added);
    return t;
}

RichGpodLibrary readRich(const QString& root, QString* error)
{
    GError* gerror = nullptr;
    Itdb_iTunesDB* itdb = nullptr;
    {
        QuietOutput quiet;
        itdb = itdb_parse(root.toUtf8().constData(), &gerror);
    }
    if (!itdb) {
        if (error)
            *error = QStringLiteral("itdb_parse failed: %1")
                         .arg(gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("no message"));
        if (gerror)
            g_error_free(gerror);
        return {};
    }
    if (gerror)
        g_error_free(gerror);

    RichGpodLibrary library;
    QHash<const Itdb_Track*, int> indexOf;
    for (GList* l = itdb->tracks; l; l = l->next) {
        const auto* track = static_cast<const Itdb_Track*>(l->data);
        indexOf.insert(track, static_cast<int>(library.tracks.size()));
        library.tracks.push_back(richTrackOf(track));
    }
    for (GList* l = itdb->playlists; l; l = l->next) {
        auto* pl = static_cast<Itdb_Playlist*>(l->data);
        if (itdb_playlist_is_mpl(pl))
            continue;
        RichGpodPlaylist p;
        p.name = fromUtf8(pl->name);
        p.podcast = itdb_playlist_is_podcasts(pl);
        p.smart = pl->is_spl;
        for (GList* m = pl->members; m; m = m->next)
            p.tracks.push_back(indexOf.value(static_cast<const Itdb_Track*>(m->data), -1));
        library.playlists.push_back(std::move(p));
    }
    itdb_free(itdb);
    return library;
}

#endif  // QUILLET_HAVE_LIBGPOD

}  // namespace

RichGpodLibrary richGpodLibrary()
{
    RichGpodLibrary lib;
    auto add = [&lib](RichGpodTrack t) {
        lib.tracks.push_back(std::move(t));
        return static_cast<int>(lib.tracks.size()) - 1;
    };
    auto music = [](QString artist, QString album, QString title, qint32 track, qint32 tracks, QString kind,
                    QString path, quint32 size, qint32 ms) {
        RichGpodTrack t;
        t.artist = std::move(artist);
        t.album = std::move(album);
        t.title = std::move(title);
        t.trackNumber = track;
        t.trackCount = tracks;
        t.filetype = std::move(kind);
        t.ipodPath = std::move(path);
        t.size = size;
        t.durationMs = ms;
        return t;
    };

    // A two-disc album in English, well played and rated.
    RichGpodTrack t =
        music(QStringLiteral("The Lanterns"), QStringLiteral("Harbour Lights"), QStringLiteral("Low Tide"), 1, 9,
              QStringLiteral("MPEG audio file"), QStringLiteral(":iPod_Control:Music:F00:LNTA.mp3"), 5821344, 241373);
    t.genre = QStringLiteral("Rock");
    t.year = 1998;
    t.discNumber = 1;
    t.discCount = 2;
    t.composer = QStringLiteral("Mara Quill");
    t.albumArtist = QStringLiteral("The Lanterns");
    t.rating = 80;
    t.playCount = 12;
    t.skipCount = 1;
    t.lastPlayed = utc(2020, 1, 1, 0, 0);
    t.lastSkipped = utc(2019, 11, 30, 21, 15);
    t.dateAdded = utc(2018, 6, 2, 9, 30);
    const int lowTide = add(t);

    t.title = QStringLiteral("Lighthouse Keeper");
    t.trackNumber = 2;
    t.ipodPath = QStringLiteral(":iPod_Control:Music:F01:LNTB.mp3");
    t.size = 7340032;
    t.durationMs = 305000;
    t.rating = 100;
    t.playCount = 31;
    t.skipCount = 0;
    t.lastSkipped = 0;
    t.lastPlayed = utc(2020, 3, 14, 18, 45);
    const int keeper = add(t);

    t.title = QStringLiteral("Undertow (Live)");
    t.trackNumber = 1;
    t.trackCount = 4;
    t.discNumber = 2;
    t.composer.clear();
    t.ipodPath = QStringLiteral(":iPod_Control:Music:F02:LNTC.mp3");
    t.size = 9123456;
    t.durationMs = 377120;
    t.rating = 40;
    t.playCount = 3;
    t.skipCount = 2;
    t.lastSkipped = utc(2020, 2, 29, 7, 5);
    t.lastPlayed = utc(2020, 2, 28, 22, 0);
    const int undertow = add(t);

    // A compilation written by a German iTunes.
    t = music(QStringLiteral("DJ Küste"), QStringLiteral("Sommerhits 2003"), QStringLiteral("Strandbar"), 1, 18,
              QStringLiteral("AAC-Audiodatei"), QStringLiteral(":iPod_Control:Music:F03:SOMA.m4a"), 4012345, 198000);
    t.albumArtist = QStringLiteral("Verschiedene Interpreten");
    t.compilation = true;
    t.genre = QStringLiteral("Dance");
    t.year = 2003;
    t.discNumber = 1;
    t.discCount = 1;
    t.rating = 60;
    t.playCount = 5;
    t.dateAdded = utc(2004, 7, 1, 12, 0);
    t.lastPlayed = utc(2019, 8, 10, 16, 20);
    const int strandbar = add(t);

    t = music(QStringLiteral("Die Wellen"), QStringLiteral("Sommerhits 2003"), QStringLiteral("Möwen über Sylt"), 2, 18,
              QStringLiteral("MPEG-Audiodatei"), QStringLiteral(":iPod_Control:Music:F04:SOMB.mp3"), 3456789, 176500);
    t.albumArtist = QStringLiteral("Verschiedene Interpreten");
    t.compilation = true;
    t.genre = QStringLiteral("Dance");
    t.year = 2003;
    t.discNumber = 1;
    t.discCount = 1;
    t.rating = 100;
    t.playCount = 44;
    t.skipCount = 7;
    t.dateAdded = utc(2004, 7, 1, 12, 0);
    t.lastPlayed = utc(2020, 4, 1, 8, 0);
    t.lastSkipped = utc(2020, 3, 31, 23, 59);
    const int moewen = add(t);

    // French and Japanese libraries.
    t = music(QStringLiteral("Édith Lumière"), QStringLiteral("Chansons d'été"),
              QStringLiteral("Là-bas, près de l'eau"), 3, 12, QStringLiteral("Fichier audio AAC"),
              QStringLiteral(":iPod_Control:Music:F05:EDLU.m4a"), 6100000, 233000);
    t.genre = QStringLiteral("Chanson");
    t.year = 1962;
    t.composer = QStringLiteral("Jean-Luc Marchand");
    t.playCount = 2;
    t.dateAdded = utc(2011, 9, 21, 10, 10);
    const int labas = add(t);

    t = music(QStringLiteral("山田花子"), QStringLiteral("夏の夜"), QStringLiteral("花火"), 1, 10,
              QStringLiteral("MPEG オーディオファイル"), QStringLiteral(":iPod_Control:Music:F06:YMDA.mp3"), 4800000,
              262000);
    t.genre = QStringLiteral("J-Pop");
    t.year = 2015;
    t.rating = 20;
    t.dateAdded = utc(2016, 1, 5, 3, 0);
    const int hanabi = add(t);

    // Podcasts: two audio episodes and a video one.
    t = music(QStringLiteral("Tech Weekly"), QStringLiteral("Tech Weekly"), QStringLiteral("Episode 101: Batteries"), 0,
              0, QStringLiteral("MPEG audio file"), QStringLiteral(":iPod_Control:Music:F07:TW101.mp3"), 28000000,
              1750000);
    t.mediaType = kPodcast;
    t.genre = QStringLiteral("Podcast");
    t.dateAdded = utc(2020, 5, 4, 6, 0);
    const int ep101 = add(t);
    t.title = QStringLiteral("Episode 102: Screens");
    t.ipodPath = QStringLiteral(":iPod_Control:Music:F08:TW102.mp3");
    t.size = 31000000;
    t.durationMs = 1932000;
    t.playCount = 1;
    t.lastPlayed = utc(2020, 5, 12, 7, 30);
    t.dateAdded = utc(2020, 5, 11, 6, 0);
    const int ep102 = add(t);
    t = music(QStringLiteral("Tech Weekly"), QStringLiteral("Tech Weekly Video"), QStringLiteral("Unboxing"), 0, 0,
              QStringLiteral("MPEG-4 video file"), QStringLiteral(":iPod_Control:Music:F09:TWV1.m4v"), 152000000,
              600000);
    t.mediaType = kPodcast | kMovie;
    t.dateAdded = utc(2020, 5, 12, 6, 0);
    const int unboxing = add(t);

    // Video in three languages, and an audio book.
    t = music(QStringLiteral("Studio Nord"), QStringLiteral("Der lange Winter"), QStringLiteral("Der lange Winter"), 0,
              0, QStringLiteral("QuickTime Filmdatei"), QStringLiteral(":iPod_Control:Music:F10:FILM.mov"), 3900000000u,
              6120000);
    t.mediaType = kMovie;
    t.year = 2009;
    t.genre = QStringLiteral("Drama");
    add(t);
    t = music(QStringLiteral("Édith Lumière"), QStringLiteral("Clips"), QStringLiteral("Là-bas (clip)"), 0, 0,
              QStringLiteral("Fichier vidéo MPEG-4"), QStringLiteral(":iPod_Control:Music:F11:CLIP.m4v"), 48000000,
              240000);
    t.mediaType = kMusicVideo;
    t.genre = QStringLiteral("Chanson");
    add(t);
    t = music(QStringLiteral("東京テレビ"), QStringLiteral("探偵 シーズン1"), QStringLiteral("第1話"), 1, 12,
              QStringLiteral("MPEG-4 ビデオファイル"), QStringLiteral(":iPod_Control:Music:F12:TV01.m4v"), 350000000,
              2580000);
    t.mediaType = kTvShow;
    t.year = 2012;
    add(t);
    t = music(QStringLiteral("Anna Vorleser"), QStringLiteral("Die Insel"), QStringLiteral("Kapitel 1"), 1, 20,
              QStringLiteral("Hörbuch"), QStringLiteral(":iPod_Control:Music:F13:BOOK.m4b"), 21000000, 2700000);
    t.mediaType = kAudioBook;
    t.genre = QStringLiteral("Hörbuch");
    t.playCount = 1;
    t.lastPlayed = utc(2021, 12, 24, 20, 0);
    add(t);

    // A track with nothing but a file: no tags, no counts, no dates.
    t = RichGpodTrack();
    t.filetype = QStringLiteral("WAV-Audiodatei");
    t.ipodPath = QStringLiteral(":iPod_Control:Music:F14:BARE.wav");
    t.size = 1234567;
    add(t);

    lib.playlists.push_back({QStringLiteral("Road Trip"), {lowTide, strandbar, labas, lowTide, hanabi}, false, false});
    lib.playlists.push_back({QStringLiteral("Favourites ★"), {lowTide, keeper, moewen}, false, true});
    lib.playlists.push_back({QStringLiteral("Podcasts"), {ep101, ep102, unboxing}, true, false});
    lib.playlists.push_back({QStringLiteral("Empty"), {}, false, false});
    lib.playlists.push_back({QStringLiteral("Lieblingslieder für Ärger"), {moewen, undertow, keeper}, false, false});
    return lib;
}

QString writeRichGpodLibrary(const QString& root, GpodFormat format, const RichGpodLibrary& library)
{
#ifdef QUILLET_HAVE_LIBGPOD
    return writeRich(root, format, library);
#else
    Q_UNUSED(root);
    Q_UNUSED(format);
    Q_UNUSED(library);
    return QStringLiteral("this build has no libgpod");
#endif
}

RichGpodLibrary readGpodLibrary(const QString& root, QString* error)
{
#ifdef QUILLET_HAVE_LIBGPOD
    return readRich(root, error);
#else
    Q_UNUSED(root);
    if (error)
        *error = QStringLiteral("this build has no libgpod");
    return {};
#endif
}

}  // namespace quillet::test
