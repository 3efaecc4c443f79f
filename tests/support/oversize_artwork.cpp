// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/oversize_artwork.h"

#include "support/little_endian.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace quillet::test {

// Patches an iPod's artwork files so that they declare cover formats of any chosen size.
// enlargeArtworkFormat edits the ArtworkDB in memory, writes it back and then grows the format's
// thumbnail file to match the new offsets. writeAlbumArtFormats separately writes the device
// description that lists the formats. Both report through the returned text, which is empty on
// success.
QString enlargeArtworkFormat(const QString& root, quint32 formatId, int width, int height)
{
    const QString folder = root + QStringLiteral("/iPod_Control/Artwork");
    QFile file(folder + QStringLiteral("/ArtworkDB"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no ArtworkDB under %1").arg(root);
    QByteArray db = file.readAll();
    file.close();
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return QStringLiteral("a thumbnail's width and height are 16-bit");

    // Two bytes for each 5-6-5 pixel: 30000 x 30000 makes 1800000000 bytes.
    const qint64 frameBytes = qint64(width) * height * 2;
    qint64 end = 0;
    int thumbnails = 0;
    // Thumbnail objects (mhni: 16 format, 20 offset, 24 size, 28/30 padding, 32 height, 34 width).
    for (qsizetype pos = db.indexOf("mhni"); pos >= 0 && pos + 36 <= db.size(); pos = db.indexOf("mhni", pos + 4)) {
        if (getU32(db, pos + 16) != formatId)
            continue;
        // Only thumbnails of this format are counted, so their frames lie end to end whatever
        // other formats stand between them.
        const qint64 offset = thumbnails * frameBytes;
        // With frames of 1800000000 bytes the second ends at 3600000000 and fits, but the third
        // would end at 5400000000, past 4294967295.
        if (offset + frameBytes > 0xFFFFFFFFll)
            return QStringLiteral("the frames do not fit the 32-bit offsets");
        putU32(db, pos + 20, static_cast<quint32>(offset));
        putU32(db, pos + 24, static_cast<quint32>(frameBytes));
        putU16(db, pos + 28, 0);
        putU16(db, pos + 30, 0);
        putU16(db, pos + 32, static_cast<quint16>(height));
        putU16(db, pos + 34, static_cast<quint16>(width));
        // After the loop this is the end of the last frame, the length the thumbnail file needs.
        end = offset + frameBytes;
        ++thumbnails;
    }
    if (thumbnails == 0)
        return QStringLiteral("the ArtworkDB has no thumbnail of format %1").arg(formatId);
    // The file list's entry of the format (mhif: 16 format, 20 bytes per thumbnail).
    for (qsizetype pos = db.indexOf("mhif"); pos >= 0 && pos + 24 <= db.size(); pos = db.indexOf("mhif", pos + 4))
        if (getU32(db, pos + 16) == formatId)
            putU32(db, pos + 20, static_cast<quint32>(frameBytes));
    // Written only once all entries are patched, so the error returns above leave the file on disk
    // untouched. The flush brings out a write error that buffering would hide until the close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(db) != db.size() || !file.flush())
        return QStringLiteral("cannot write the ArtworkDB");
    file.close();

    // The offsets above run through a single file, so a format split over several is refused. The
    // database has already been rewritten by this point.
    const QStringList ithmb = QDir(folder).entryList({QStringLiteral("F%1_*.ithmb").arg(formatId)}, QDir::Files);
    if (ithmb.size() != 1)
        return QStringLiteral("format %1 has %2 thumbnail files, not one").arg(formatId).arg(ithmb.size());
    if (!QFile::resize(folder + QLatin1Char('/') + ithmb.front(), end))
        return QStringLiteral("cannot grow %1").arg(ithmb.front());
    return {};
}

// Joins one dict per format, in the order given, into a property list that replaces any existing
// description. pixelFormat goes in unescaped, so it must hold no XML markup. An empty span gives
// an empty array.
QString writeAlbumArtFormats(const QString& root, std::span<const NanoAlbumArtFormat> formats)
{
    QByteArray list;
    for (const NanoAlbumArtFormat& f : formats)
        list += "<dict><key>FormatId</key><integer>" + QByteArray::number(f.id)
                + "</integer><key>RenderWidth</key><integer>" + QByteArray::number(f.width)
                + "</integer><key>RenderHeight</key><integer>" + QByteArray::number(f.height)
                + "</integer><key>PixelFormat</key><string>" + f.pixelFormat + "</string></dict>\n";
    const QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "<key>AlbumArt</key><array>\n"
                             + list + "</array>\n</dict>\n</plist>\n";
    const QString device = root + QStringLiteral("/iPod_Control/Device");
    QFile file(device + QStringLiteral("/SysInfoExtended"));
    // The order matters: the folder has to exist before the file can be opened in it, and each
    // later step runs only if the one before succeeded.
    if (!QDir().mkpath(device) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(plist) != plist.size() || !file.flush())
        return QStringLiteral("cannot write %1").arg(file.fileName());
    return {};
}

}  // namespace quillet::test
