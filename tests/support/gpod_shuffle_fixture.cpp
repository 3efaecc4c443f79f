// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/gpod_shuffle_fixture.h"

#include <QDir>
#include <QFileInfo>

#ifdef QUILLET_HAVE_LIBGPOD
#include "support/gpod_database.h"

#include <gpod/itdb.h>
#endif

namespace quillet::test {

#ifdef QUILLET_HAVE_LIBGPOD

namespace {

// Builds a small iPod shuffle database through libgpod from plain lists of songs and playlists,
// and reports any failure as text. The model's number goes into the device description before
// anything is written, because libgpod picks its output from it. Songs then join both the database
// and its master playlist, playlists refer to them by index, and the result is written only if no
// index was wrong. A build without libgpod keeps the same function, which just returns a message.
const char* modelNumber(GpodShuffleModel model)
{
    switch (model) {
    case GpodShuffleModel::FirstGeneration:
        return "M9724";
    case GpodShuffleModel::ThirdGeneration:
        return "MB867";
    case GpodShuffleModel::FourthGeneration:
        return "MC584";
    }
    return "";
}

// The copy comes from GLib's allocator because libgpod releases a track's strings with g_free; the
// temporary QByteArray is gone once the statement ends.
gchar* dupUtf8(const QString& s)
{
    return g_strdup(s.toUtf8().constData());
}

}  // namespace

QString writeGpodShuffle(const QString& root, GpodShuffleModel model, const std::vector<GpodShuffleSong>& songs,
                         const std::vector<GpodShufflePlaylist>& playlists)
{
    const QString itunes = root + QStringLiteral("/iPod_Control/iTunes");
    if (!QDir().mkpath(itunes) || !QDir().mkpath(root + QStringLiteral("/iPod_Control/Device")))
        return QStringLiteral("cannot create %1").arg(itunes);

    Itdb_Playlist* mpl = nullptr;
    Itdb_iTunesDB* itdb = newGpodDatabase(root, "Quillet Shuffle", &mpl);
    // The model number decides which iTunesSD libgpod writes. It looks the number up without
    // its first letter (M9724 is table entry 9724).
    itdb_device_set_sysinfo(itdb->device, "ModelNumStr", modelNumber(model));

    // Filled in the order of `songs`, so a playlist's index finds its track here. The tracks
    // themselves belong to `itdb`.
    std::vector<Itdb_Track*> added;
    for (const GpodShuffleSong& s : songs) {
        Itdb_Track* track = itdb_track_new();
        track->title = dupUtf8(QFileInfo(s.ipodPath).fileName());
        track->filetype = dupUtf8(s.filetype);
        track->ipod_path = dupUtf8(s.ipodPath);
        track->track_nr = s.trackNumber;
        track->cd_nr = s.discNumber;
        track->mediatype = s.mediaType;
        track->size = 1000;
        track->tracklen = 1000;
        track->transferred = TRUE;
        track->dbid = s.dbid;
        track->dbid2 = s.dbid;
        itdb_track_add(itdb, track, -1);
        itdb_playlist_add_track(mpl, track, -1);
        added.push_back(track);
    }
    QString message;
    for (const GpodShufflePlaylist& p : playlists) {
        Itdb_Playlist* playlist = itdb_playlist_new(p.name.toUtf8().constData(), FALSE);
        if (p.podcasts)
            itdb_playlist_set_podcasts(playlist);
        itdb_playlist_add(itdb, playlist, -1);
        for (const int index : p.songs) {
            // A bad index, such as 3 with three songs, does not stop the loop: the last one found
            // is reported, and the message keeps the database from being written.
            if (index < 0 || static_cast<size_t>(index) >= added.size())
                message = QStringLiteral("playlist %1 names song %2, which is not there").arg(p.name).arg(index);
            else
                itdb_playlist_add_track(playlist, added[static_cast<size_t>(index)], -1);
        }
    }

    if (message.isEmpty())
        message = writeGpodDatabase(itdb);
    // Frees the tracks and playlists too, whether or not writing worked, so the pointers in
    // `added` are dead from here on.
    itdb_free(itdb);
    if (message.isEmpty() && !QFileInfo(itunes + QStringLiteral("/iTunesSD")).isFile())
        message = QStringLiteral("libgpod wrote no iTunesSD (does it still take %1 for a shuffle?)")
                      .arg(QLatin1String(modelNumber(model)));
    return message;
}

#else

QString writeGpodShuffle(const QString& root, GpodShuffleModel model, const std::vector<GpodShuffleSong>& songs,
                         const std::vector<GpodShufflePlaylist>& playlists)
{
    Q_UNUSED(root);
    Q_UNUSED(model);
    Q_UNUSED(songs);
    Q_UNUSED(playlists);
    return QStringLiteral("this build has no libgpod");
}

#endif  // QUILLET_HAVE_LIBGPOD

}  // namespace quillet::test
