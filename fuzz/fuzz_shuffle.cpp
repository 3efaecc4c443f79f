// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// libFuzzer target for the iPod shuffle's iTunesSD reader. Each input is read twice, once as
// bytes and once as the iTunesSD file of a fake iPod, and the two reads must agree. Besides the
// sanitizers' own findings, a broken promise of the reader aborts the run: every playlist entry
// names a song that was read, no more songs or entries are read than the file has room for, an
// error names the file, and a song's file, when it has one, lies under the iPod's root.

#include "library/itunes_sd_reader.h"
#include "library/library_loading.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "iTunesSD reader broke a promise: %s\n", what);
        std::abort();
    }
}

/// The fake iPod, made once; each input replaces its iTunesSD.
struct FakeIPod {
    QTemporaryDir dir;
    QString root;
    QString sdPath;

    FakeIPod()
    {
        require(dir.isValid(), "temporary folder");
        root = dir.path() + QStringLiteral("/ipod");
        require(QDir().mkpath(root + QStringLiteral("/iPod_Control/iTunes")), "iTunes folder");
        sdPath = root + QStringLiteral("/iPod_Control/iTunes/iTunesSD");
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write the file");
    require(file.write(bytes) == bytes.size(), "write the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeIPod ipod;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto length = static_cast<size_t>(bytes.size());

    const quillet::ShuffleDatabase db = quillet::parseITunesSD(bytes, ipod.sdPath);

    if (db.error) {
        const QString opening = quillet::kDatabaseUnreadable + QLatin1Char(' ') + ipod.sdPath + QStringLiteral(": ");
        require(db.error.description.startsWith(opening), "an error names the file");
        require(db.error.description.size() > opening.size(), "an error says why");
    } else {
        require(length == 0 || db.layout != quillet::ShuffleLayout::None, "a file read whole has a layout");
    }
    // A song takes at least an offset and a record up to the end of its path (or a 558-byte entry).
    require(db.songs.size() <= length / 284, "no more songs than the file has room for");
    require(db.layout == quillet::ShuffleLayout::Bdhs || db.playlists.empty(), "playlists in the bdhs layout only");
    size_t entries = 0;
    int numbered = 0;
    for (const quillet::ShufflePlaylist& p : db.playlists) {
        entries += p.songs.size();
        for (const qint32 index : p.songs)
            require(index >= 0 && static_cast<size_t>(index) < db.songs.size(), "an entry names a song read");
        if (p.kind == quillet::ShufflePlaylistKind::Playlist)
            require(p.name == QStringLiteral("Playlist %1").arg(++numbered), "normal lists numbered in order");
    }
    require(entries <= length / 4, "no more playlist entries than the file has room for");

    const QString under = ipod.root + QLatin1Char('/');
    for (const quillet::ShuffleSong& song : db.songs) {
        const std::optional<QString> file = quillet::shuffleSongFile(ipod.root, song);
        require(file.has_value() == song.followable, "a followable song, and only one, has a file");
        if (file)
            require(QDir::cleanPath(*file).startsWith(under), "a song's file lies under the root");
    }

    writeFile(ipod.sdPath, bytes);
    const quillet::ShuffleDatabase read = quillet::readITunesSD(ipod.sdPath);
    require(read.songs.size() == db.songs.size() && read.playlists.size() == db.playlists.size()
                && read.error.description == db.error.description && read.layout == db.layout,
            "the file reads as its bytes do");
    return 0;
}
