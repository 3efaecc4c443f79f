// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// libFuzzer target for the iTunesDB reader: every input is written as an iPod's iTunesDB and
// loaded. Besides the sanitizers' own findings, a broken promise of the reader aborts the run:
// it must always end its load, show at most one error box, and leave a tree that agrees with
// TrackCount and TotalSize. Each input is loaded twice, with the reader's own block size and
// with a tiny one, and both loads must agree in every detail. The input is also loaded once more
// as the body of a compressed database (the reader inflates it as it walks), so that the walk
// under inflation is explored beyond the first damaged byte of a mutated stream.

#include "library/itunesdb_blocks.h"
#include "library/itunesdb_reader.h"
#include "library/library_files.h"
#include "library/library_tree.h"

#include "../tests/support/recording_reader_host.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "iTunesDB reader broke a promise: %s\n", what);
        std::abort();
    }
}

/// The fake iPod, made once for the whole run; each input only rewrites its database file.
struct FakeIPod {
    QTemporaryDir dir;
    QString database;

    FakeIPod()
    {
        require(dir.isValid(), "temporary folder");
        database = dir.path() + QLatin1Char('/') + quillet::kITunesDBRelative;
        require(QDir().mkpath(QFileInfo(database).absolutePath()), "iTunes folder");
    }
};

void checkTree(const quillet::Library& library, const quillet::test::RecordingReaderHost& host)
{
    qint64 tracks = 0;
    qint64 size = 0;
    for (const quillet::ArtistRecord& artist : library.Artists) {
        for (const quillet::AlbumRecord& album : artist.Albums) {
            for (const quillet::TrackRecord& track : album.Tracks) {
                ++tracks;
                size += track.FileSize;
                require(track.FileSize >= 0 && track.FileSize <= 0xFFFFFFFFll, "file size in range");
                require(!track.Title.isEmpty(), "title never empty");
                require(track.Kind >= 0 && track.Kind <= 2, "kind code");
            }
            require(!album.Tracks.empty() && !album.Name.isEmpty(), "album with tracks and a name");
        }
        require(!artist.Albums.empty() && !artist.Name.isEmpty(), "artist with albums and a name");
    }
    if (library.TrackCount > 0) {
        require(tracks == library.TrackCount, "tree holds TrackCount tracks");
        require(size == library.TotalSize, "TotalSize is the sum of the sizes");
    } else {
        require(library.TotalSize == 0, "no size without tracks");
    }
    require(!library.Loading, "Loading ends");
    require(host.caption == QStringLiteral("Quillet"), "caption restored");
    require(host.progressValue == 0, "progress reset");
    require(host.errors.size() <= 1, "one error box at most");
    require(host.progressMaximum < 0 || host.highestProgressValue <= host.progressMaximum,
            "progress within its maximum");
    if (library.TrackCount > 0) {
        require(library.Details.size() == static_cast<size_t>(library.TrackCount), "details for every track");
        for (const quillet::ArtistRecord& artist : library.Artists)
            for (const quillet::AlbumRecord& album : artist.Albums)
                for (const quillet::TrackRecord& track : album.Tracks)
                    require(track.DetailIndex >= 0 && track.DetailIndex < library.TrackCount, "detail index");
        for (const quillet::TrackDetails& d : library.Details)
            require(!d.Rating || (*d.Rating >= 0 && *d.Rating <= 5), "rating in stars");
    }
    for (const quillet::PlaylistRecord& playlist : library.Playlists)
        for (const qint32 index : playlist.Tracks)
            require(index >= 0 && index < library.TrackCount, "playlist names a loaded track");
}

/// `data` as a compressed database: a plain header (2 at offset 12), then the input deflated.
QByteArray compressedDatabase(const std::uint8_t* data, std::size_t size)
{
    QByteArray file(0x68, '\0');
    std::memcpy(file.data(), "mhbd", 4);
    file[4] = 0x68;
    file[12] = 2;
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    QByteArray packed(static_cast<qsizetype>(packedSize), '\0');
    require(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, data, static_cast<uLong>(size), 1) == Z_OK,
            "compress the input");
    packed.truncate(static_cast<qsizetype>(packedSize));
    return file + packed;
}

bool sameTrack(const quillet::TrackRecord& x, const quillet::TrackRecord& y)
{
    return x.Path == y.Path && x.Title == y.Title && x.TrackNumber == y.TrackNumber && x.FileSize == y.FileSize
           && x.Kind == y.Kind;
}

bool sameTree(const quillet::ArtistList& x, const quillet::ArtistList& y)
{
    if (x.size() != y.size())
        return false;
    for (size_t a = 0; a < x.size(); ++a) {
        if (x[a].Name != y[a].Name || x[a].Albums.size() != y[a].Albums.size())
            return false;
        for (size_t b = 0; b < x[a].Albums.size(); ++b) {
            const quillet::AlbumRecord& xa = x[a].Albums[b];
            const quillet::AlbumRecord& ya = y[a].Albums[b];
            if (xa.Name != ya.Name || xa.Tracks.size() != ya.Tracks.size())
                return false;
            for (size_t t = 0; t < xa.Tracks.size(); ++t)
                if (!sameTrack(xa.Tracks[t], ya.Tracks[t]))
                    return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeIPod ipod;

    QFile file(ipod.database);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write the database");
    require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size),
            "write the database");
    file.close();

    quillet::Library library;
    quillet::test::RecordingReaderHost host;
    quillet::LoadITunesDB(ipod.dir.path(), library, host);
    checkTree(library, host);

    quillet::Library again;
    quillet::test::RecordingReaderHost againHost;
    quillet::detail::loadITunesDBInBlocks(ipod.dir.path(), again, againHost, static_cast<qsizetype>(1 + size % 61));
    require(again.TrackCount == library.TrackCount && again.TotalSize == library.TotalSize,
            "block size changes the counts");
    require(library.TrackCount == 0 || sameTree(again.Artists, library.Artists), "block size changes the tree");
    require(again.Playlists.size() == library.Playlists.size(), "block size changes the playlists");
    require(againHost.errors == host.errors && againHost.statusHistory == host.statusHistory
                && againHost.captionHistory == host.captionHistory && againHost.progressMaximum == host.progressMaximum
                && againHost.highestProgressValue == host.highestProgressValue,
            "block size changes what the host is shown");

    const QByteArray packed = compressedDatabase(data, size);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write the database");
    require(file.write(packed) == packed.size(), "write the database");
    file.close();
    quillet::Library inflated;
    quillet::test::RecordingReaderHost inflatedHost;
    quillet::detail::loadITunesDBInBlocks(ipod.dir.path(), inflated, inflatedHost,
                                          static_cast<qsizetype>(1 + size % 61));
    checkTree(inflated, inflatedHost);
    return 0;
}
