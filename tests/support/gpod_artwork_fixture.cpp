// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/gpod_artwork_fixture.h"

#include "support/gpod_database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#ifdef QUILLET_HAVE_LIBGPOD
#include <fcntl.h>
#include <gpod/itdb.h>
#include <unistd.h>
// GIO, which gdk-pixbuf brings in, names a struct member "signals", a word Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gdk-pixbuf/gdk-pixbuf.h>
#pragma pop_macro("signals")
#endif

namespace quillet::test {

Rgb GpodCover::colourAt(double fx, double fy) const
{
    const bool right = fx >= 0.5;
    const bool bottom = fy >= 0.5;
    if (bottom)
        return right ? bottomRight : bottomLeft;
    return right ? topRight : topLeft;
}

GpodArtworkTrack artworkTrack(int n, const QString& album, std::optional<GpodCover> cover, int sameCoverAs)
{
    GpodArtworkTrack t;
    t.track.title = QStringLiteral("Song %1").arg(n);
    t.track.artist = QStringLiteral("Artist");
    t.track.album = album;
    t.track.trackNumber = n;
    t.track.size = 1000;
    t.track.filetype = QStringLiteral("MPEG audio file");
    t.track.ipodPath = QStringLiteral(":iPod_Control:Music:F00:S%1.mp3").arg(n);
    t.cover = std::move(cover);
    t.sameCoverAs = sameCoverAs;
    return t;
}

std::vector<GpodArtworkTrack> twoSongsSharingACover()
{
    GpodCover cover;
    cover.width = 200;
    cover.height = 200;
    cover.topLeft = {250, 0, 0};
    return {artworkTrack(1, QStringLiteral("Album"), cover), artworkTrack(2, QStringLiteral("Album"), {}, 0)};
}

#ifdef QUILLET_HAVE_LIBGPOD

namespace {

// The FireWire GUID of the nano; libgpod's signing code wants a HashInfo that repeats it.
constexpr char kNanoGuid40[] = "000A2700138B2F2E000A2700138B2F2E00112233";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

QByteArray nanoSysInfoExtended(std::span<const NanoAlbumArtFormat> albumArt)
{
    QByteArray formats;
    for (const NanoAlbumArtFormat& f : albumArt)
        formats += QByteArray("\t\t<dict>\n\t\t\t<key>FormatId</key>\n\t\t\t<integer>") + QByteArray::number(f.id)
                   + "</integer>\n\t\t\t<key>RenderWidth</key>\n\t\t\t<integer>" + QByteArray::number(f.width)
                   + "</integer>\n\t\t\t<key>RenderHeight</key>\n\t\t\t<integer>" + QByteArray::number(f.height)
                   + "</integer>\n\t\t\t<key>PixelFormat</key>\n\t\t\t<string>" + f.pixelFormat
                   + "</string>\n\t\t</dict>\n";
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n"
                      "\t<key>FireWireGUID</key>\n\t<string>")
           + kNanoGuid40
           + "</string>\n"
             "\t<key>SerialNumber</key>\n\t<string>5U8320QUAB5</string>\n"
             "\t<key>FamilyID</key>\n\t<integer>16</integer>\n"
             "\t<key>DBVersion</key>\n\t<integer>4</integer>\n"
             "\t<key>SQLiteDB</key>\n\t<true/>\n"
             "\t<key>VolumeFormat</key>\n\t<string>FAT32</string>\n"
             "\t<key>AlbumArt</key>\n\t<array>\n"
           + formats + "\t</array>\n</dict>\n</plist>\n";
}

QByteArray nanoHashInfo()
{
    QByteArray bytes("HASHv0");
    bytes += QByteArray::fromHex(kNanoGuid40);
    bytes += QByteArray(28, '\x5a');
    return bytes;
}

/// The picture as an RGB pixbuf, each quadrant filled with its colour.
GdkPixbuf* pixbufOf(const GpodCover& cover)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, cover.width, cover.height);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < cover.height; ++y) {
        for (int x = 0; x < cover.width; ++x) {
            const Rgb c = cover.colourAt((x + 0.5) / cover.width, (y + 0.5) / cover.height);
            guchar* p = pixels + y * stride + x * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return pixbuf;
}

QString prepareDevice(const QString& root, GpodArtworkModel model, std::span<const NanoAlbumArtFormat> nanoFormats)
{
    const QString control = root + QStringLiteral("/iPod_Control");
    if (!QDir().mkpath(control + QStringLiteral("/iTunes")) || !QDir().mkpath(control + QStringLiteral("/Device")))
        return QStringLiteral("cannot create %1").arg(control);
    bool ok = true;
    switch (model) {
    case GpodArtworkModel::Video:  // iPod video 30 GB
        ok = writeFile(control + QStringLiteral("/Device/SysInfo"), "ModelNumStr: xA002\n");
        break;
    case GpodArtworkModel::Classic:  // iPod classic 80 GB; its database is signed with the GUID
        ok = writeFile(control + QStringLiteral("/Device/SysInfo"),
                       "ModelNumStr: xB029\nFirewireGuid: 0x000A2700138B2F2E\n");
        break;
    case GpodArtworkModel::NanoSQLite:
        ok = writeFile(control + QStringLiteral("/Device/SysInfoExtended"), nanoSysInfoExtended(nanoFormats))
             && writeFile(control + QStringLiteral("/Device/HashInfo"), nanoHashInfo());
        break;
    }
    return ok ? QString() : QStringLiteral("cannot write the device files under %1").arg(control);
}

}  // namespace

GpodArtworkResult writeGpodArtworkIPod(const QString& root, GpodArtworkModel model,
                                       const std::vector<GpodArtworkTrack>& tracks,
                                       std::span<const NanoAlbumArtFormat> nanoFormats)
{
    GpodArtworkResult result;
    result.error = prepareDevice(root, model, nanoFormats);
    if (!result.error.isEmpty())
        return result;

    Itdb_Playlist* mpl = nullptr;
    Itdb_iTunesDB* itdb = newGpodDatabase(root, "Quillet Artwork iPod", &mpl);

    std::vector<Itdb_Track*> added;
    std::vector<GdkPixbuf*> pictures(tracks.size(), nullptr);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const GpodTrack& t = tracks[i].track;
        Itdb_Track* track = itdb_track_new();
        track->title = g_strdup(t.title.toUtf8().constData());
        track->artist = g_strdup(t.artist.toUtf8().constData());
        track->album = g_strdup(t.album.toUtf8().constData());
        track->filetype = g_strdup(t.filetype.toUtf8().constData());
        track->ipod_path = g_strdup(t.ipodPath.toUtf8().constData());
        track->track_nr = t.trackNumber;
        track->size = t.size;
        track->mediatype = t.mediaType;
        track->transferred = TRUE;
        track->dbid = 0x51554c4100000000ULL + i + 1;
        track->dbid2 = track->dbid;
        itdb_track_add(itdb, track, -1);
        itdb_playlist_add_track(mpl, track, -1);
        added.push_back(track);

        const int same = tracks[i].sameCoverAs;
        if (same >= 0 && static_cast<size_t>(same) < i && pictures[static_cast<size_t>(same)]) {
            pictures[i] = pictures[static_cast<size_t>(same)];
            g_object_ref(pictures[i]);
        } else if (tracks[i].cover) {
            pictures[i] = pixbufOf(*tracks[i].cover);
        }
        if (pictures[i] && !itdb_track_set_thumbnails_from_pixbuf(track, pictures[i]))
            result.error = QStringLiteral("libgpod took no thumbnails for track %1").arg(i);
    }

    if (result.error.isEmpty())
        result.error = writeGpodDatabase(itdb);
    for (Itdb_Track* track : added) {
        result.imageIds.push_back(track->mhii_link);
        result.dbids.push_back(track->dbid);
    }
    for (GdkPixbuf* p : pictures)
        if (p)
            g_object_unref(p);
    itdb_free(itdb);

    if (result.error.isEmpty() && !QFileInfo::exists(root + QStringLiteral("/iPod_Control/Artwork/ArtworkDB")))
        result.error = QStringLiteral("libgpod wrote no ArtworkDB (does it still know this model's cover formats?)");
    return result;
}

#else

GpodArtworkResult writeGpodArtworkIPod(const QString&, GpodArtworkModel, const std::vector<GpodArtworkTrack>&,
                                       std::span<const NanoAlbumArtFormat>)
{
    GpodArtworkResult result;
    result.error = QStringLiteral("this build has no libgpod");
    return result;
}

#endif  // QUILLET_HAVE_LIBGPOD

}  // namespace quillet::test
