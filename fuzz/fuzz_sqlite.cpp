// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// libFuzzer target for the SQLite library reader. An input is two database files: a 4-byte
// little-endian length L, then L bytes of Library.itdb, then the rest as Locations.itdb (a
// length past the end leaves Locations.itdb empty; an input under 4 bytes is Library.itdb
// alone). Both are written into a fake iPod and loaded. Besides the sanitizers' own findings, a broken promise of the
// reader aborts the run: it must always end its load, show at most one error box, leave a tree that agrees with
// TrackCount and TotalSize, and write nothing beside the databases.
//
// The seeds in fuzz/corpus/sqlite are small pairs in this layout, with 512-byte pages: five
// written with tests/support/sqlite_fixture (grouping, kind ids and negative sizes, no rows,
// NULL texts, details and playlists) and one written by libgpod for a nano, then vacuumed.

#include "library/library_files.h"
#include "library/library_tree.h"
#include "library/sqlite_reader.h"

#include "../tests/support/recording_reader_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "SQLite reader broke a promise: %s\n", what);
        std::abort();
    }
}

/// The fake iPod, made once for the whole run; each input only rewrites the two files.
struct FakeIPod {
    QTemporaryDir dir;
    QString folder;

    FakeIPod()
    {
        require(dir.isValid(), "temporary folder");
        folder = dir.path() + QLatin1Char('/') + quillet::kSQLiteFolderRelative;
        require(QDir().mkpath(folder), "database folder");
    }

    void write(const QString& name, const uint8_t* data, size_t size) const
    {
        QFile f(folder + QLatin1Char('/') + name);
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "open a database file for writing");
        require(f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size),
                "write a database file");
    }

    QStringList listing() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FakeIPod ipod;

    size_t libraryBytes = size;
    const uint8_t* library = data;
    const uint8_t* locations = data + size;
    size_t locationsBytes = 0;
    if (size >= 4) {
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | data[i];
        library = data + 4;
        libraryBytes = std::min<size_t>(length, size - 4);
        locations = library + libraryBytes;
        locationsBytes = size - 4 - libraryBytes;
    }
    ipod.write(quillet::kLibraryItdb, library, libraryBytes);
    ipod.write(quillet::kLocationsItdb, locations, locationsBytes);

    quillet::Library lib;
    quillet::test::RecordingReaderHost host;
    quillet::LoadSQLiteLibrary(ipod.dir.path(), lib, host);

    require(!lib.Loading, "Loading cleared");
    require(host.progressValue == 0, "progress value back to 0");
    require(host.caption == QLatin1String("Quillet"), "caption back to Quillet");
    require(host.errors.size() <= 1, "at most one error box");
    require(host.progressMaximum < 0 || host.highestProgressValue <= host.progressMaximum,
            "progress within its maximum");

    qint64 tracks = 0;
    qint64 total = 0;
    for (const quillet::ArtistRecord& artist : lib.Artists) {
        require(lib.TrackCount == 0 || !artist.Albums.empty(), "no artist without albums");
        for (const quillet::AlbumRecord& album : artist.Albums) {
            require(lib.TrackCount == 0 || !album.Tracks.empty(), "no album without tracks");
            for (const quillet::TrackRecord& track : album.Tracks) {
                ++tracks;
                total += track.FileSize;
                require(track.FileSize >= 0 && track.FileSize <= 0xFFFFFFFFLL, "size within 32 bits unsigned");
                require(track.Kind >= 0 && track.Kind <= 2, "kind code 0, 1 or 2");
            }
        }
    }
    // Every track has its details, and every playlist entry leads to one of them.
    require(lib.Details.size() == static_cast<size_t>(lib.TrackCount), "one detail entry per track");
    for (const quillet::ArtistRecord& artist : lib.Artists)
        for (const quillet::AlbumRecord& album : artist.Albums)
            for (const quillet::TrackRecord& track : album.Tracks)
                require(lib.TrackCount == 0 || (track.DetailIndex >= 0 && track.DetailIndex < lib.TrackCount),
                        "DetailIndex within Details");
    for (const quillet::PlaylistRecord& playlist : lib.Playlists)
        for (const qint32 index : playlist.Tracks)
            require(index >= 0 && index < lib.TrackCount, "playlist entries within Details");
    for (const quillet::TrackDetails& d : lib.Details)
        require(!d.Rating || (*d.Rating >= 0 && *d.Rating <= 5), "rating 0 to 5 stars");
    if (lib.TrackCount > 0) {
        require(tracks == lib.TrackCount, "the tree holds TrackCount tracks");
        require(total == lib.TotalSize, "TotalSize is the sum of the sizes");
    }
    require(ipod.listing() == QStringList({quillet::kLibraryItdb, quillet::kLocationsItdb}),
            "nothing written beside the databases");
    return 0;
}
