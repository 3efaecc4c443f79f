// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// libFuzzer target for the artwork reader. An input is up to three parts, split by marker lines:
// the ArtworkDB, then (after "\nITHMB\n") the bytes of every .ithmb file the database names, then
// (after "\nSYSINFO\n") the device description with its AlbumArt formats. Each input is laid out
// as an iPod's files and every image record's cover is decoded. Besides the sanitizers' own
// findings, a broken promise of the reader aborts the run: every record the parser finds is the
// one the reader answers with, and a cover is never bigger than its thumbnail's frame.

#include "library/artwork_db.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "artwork reader broke a promise: %s\n", what);
        std::abort();
    }
}

/// The fake iPod, made once; each input replaces its Artwork folder and device description.
struct FakeIPod {
    QTemporaryDir dir;
    QString artwork;
    QString device;

    FakeIPod()
    {
        require(dir.isValid(), "temporary folder");
        artwork = dir.path() + QStringLiteral("/iPod_Control/Artwork");
        device = dir.path() + QStringLiteral("/iPod_Control/Device");
        require(QDir().mkpath(device), "device folder");
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write a file");
    require(file.write(bytes) == bytes.size(), "write a file");
}

QByteArray takeAfter(QByteArray& bytes, const QByteArray& marker)
{
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        return {};
    QByteArray rest = bytes.mid(at + marker.size());
    bytes.truncate(at);
    return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeIPod ipod;

    QByteArray db(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray sysInfo = takeAfter(db, QByteArrayLiteral("\nSYSINFO\n"));
    const QByteArray ithmb = takeAfter(db, QByteArrayLiteral("\nITHMB\n"));

    QDir(ipod.artwork).removeRecursively();
    require(QDir().mkpath(ipod.artwork), "artwork folder");
    writeFile(ipod.artwork + QStringLiteral("/ArtworkDB"), db);
    writeFile(ipod.device + QStringLiteral("/SysInfoExtended"), sysInfo);

    const quillet::ArtworkIndex index = quillet::parseArtworkDB(db);
    // Every plain file name the database gives gets the input's thumbnail bytes; names that would
    // lead elsewhere are left for the reader to refuse.
    std::set<QString> names;
    for (const auto& [id, image] : index.images)
        for (const quillet::ArtworkThumbnail& t : image.thumbnails)
            if (names.size() < 8)
                names.insert(t.fileName);
    for (QString name : names) {
        while (name.startsWith(QLatin1Char(':')))
            name.remove(0, 1);
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char(':'))
            && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String(".."))
            writeFile(ipod.artwork + QLatin1Char('/') + name, ithmb);
    }

    const std::vector<quillet::ArtworkFormat> formats = quillet::parseAlbumArtFormats(sysInfo);
    for (const quillet::ArtworkFormat& f : formats)
        require(f.frameWidth > 0 && f.frameHeight > 0, "format with a frame");

    quillet::ArtworkDB artwork(ipod.dir.path());
    require(!artwork.isRead(), "nothing read before the first question");
    for (const auto& [id, image] : index.images) {
        const quillet::ArtworkImage* found = artwork.image(id);
        require(found && found->thumbnails.size() == image.thumbnails.size(), "the reader finds what the parser found");
        const std::optional<quillet::CoverImage> cover = artwork.cover(id);
        if (!cover)
            continue;
        require(cover->width > 0 && cover->height > 0, "a cover has pixels");
        require(cover->rgb.size() == static_cast<size_t>(cover->width) * static_cast<size_t>(cover->height) * 3,
                "three bytes a pixel");
        bool fitsAFrame = false;
        for (const quillet::ArtworkThumbnail& t : image.thumbnails)
            if (const std::optional<quillet::ArtworkFormat> f = artwork.format(t.formatId))
                fitsAFrame = fitsAFrame || (cover->width <= f->frameWidth && cover->height <= f->frameHeight);
        require(fitsAFrame, "a cover fits the frame of one of its thumbnails");
    }
    return 0;
}
