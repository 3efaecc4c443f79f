// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/album_covers.h"

#include "copy/cover_jpeg.h"
#include "copy/cover_scale.h"
#include "library/caseless_key.h"
#include "library/library_tree.h"

#include <QDir>

namespace quillet {

bool holdsCoverFile(const QString& folder)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (sameCaseless(name, kCoverFileName))
            return true;
    return false;
}

QByteArray AlbumCovers::jpegOf(const Library& library, const TrackRecord& track, const QString& deviceRoot,
                               const QString& album)
{
    if (track.DetailIndex < 0 || static_cast<size_t>(track.DetailIndex) >= library.Details.size())
        return {};
    const std::optional<quint32> id = library.Details[static_cast<size_t>(track.DetailIndex)].ArtworkId;
    if (!id || *id == 0)
        return {};
    if (album != m_album) {
        m_album = album;
        m_byImage.clear();
        m_pictures.clear();
    }
    if (const auto known = m_byImage.find(*id); known != m_byImage.end())
        return known->second;
    QByteArray& jpeg = m_byImage[*id];  // stays empty when the artwork cannot be read
    std::optional<StoredThumbnail> stored = m_covers.storedCover(library, track, deviceRoot);
    if (!stored)
        return jpeg;
    // Some databases give each track of an album an image record of its own with the same
    // picture: its stored bytes tell, before anything is decoded.
    for (const auto& [seen, encoded] : m_pictures)
        if (seen.samePictureAs(*stored))
            return jpeg = encoded;
    const std::optional<CoverImage> picture = decodeThumbnail(stored->thumb, stored->format, stored->pixels);
    ++m_decoded;
    if (!picture || picture->isNull())
        return jpeg;
    const std::optional<CoverImage> smaller = shrunkToFit(*picture, kMaxCoverSide);
    jpeg = encodeCoverJpeg(smaller ? *smaller : *picture);
    ++m_encoded;
    if (!jpeg.isEmpty())
        m_pictures.emplace_back(std::move(*stored), jpeg);
    return jpeg;
}

}  // namespace quillet
