#include "copy/destination_naming.h"

#include "copy/byte_copy.h"
#include "copy/clean_name.h"
#include "library/library_tree.h"

namespace quillet {

QString extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1);
}

bool namesDiffer(const QString& previous, const QString& next)
{
    return previous.trimmed().compare(next.trimmed(), Qt::CaseInsensitive) != 0;
}

QString destinationFolderPath(const QString& DestRoot, const QString& ArtistName,
                              const QString& AlbumName, const NamingBoxes& boxes)
{
    QString DestDir = DestRoot;
    if (boxes.chkArtist)
        DestDir += ArtistName + QLatin1Char('/');
    if (boxes.chkAlbum)
        DestDir += AlbumName + QLatin1Char('/');
    return DestDir;
}

Error createDestinationFolders(const QString& DestRoot, const QString& ArtistName,
                               const QString& AlbumName, const NamingBoxes& boxes)
{
    QString DestDir = DestRoot;
    if (boxes.chkArtist) {
        if (const Error error = createFolderIfMissing(DestDir + ArtistName))
            return error;
        DestDir += ArtistName + QLatin1Char('/');
    }
    if (boxes.chkAlbum) {
        if (const Error error = createFolderIfMissing(DestDir + AlbumName))
            return error;
    }
    return {};
}

QString trackFileName(const TrackRecord& track, const QString& ArtistName, const QString& AlbumName,
                      const NamingBoxes& boxes, NameCleaner& cleaner)
{
    QString FileName = track.Title;
    if (boxes.chkTrackNum && track.TrackNumber > 0)
        FileName = QStringLiteral("%1 ").arg(track.TrackNumber, 2, 10, QLatin1Char('0')) + FileName;
    if (boxes.chkAlbumName)
        FileName = AlbumName + QStringLiteral(" - ") + FileName;
    if (boxes.chkArtistName)
        FileName = ArtistName + QStringLiteral(" - ") + FileName;
    return cleaner.CleanName(FileName, true, QLatin1Char('.') + extensionOf(track.Path));
}

}  // namespace quillet
