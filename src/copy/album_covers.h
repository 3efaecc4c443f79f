// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/artwork_db.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <map>
#include <utility>
#include <vector>

namespace quillet {

struct Library;
struct TrackRecord;

/// The name of the picture file an album folder gets with "Write tags".
inline const QString kCoverFileName = QStringLiteral("cover.jpg");

/// Whether `folder` holds anything called cover.jpg in any letter case (a file, a folder, a
/// link): then it has a cover of its own, which is kept.
bool holdsCoverFile(const QString& folder);

/// The most pixels a side of a cover written by a copy run has, in its tags and in cover.jpg alike.
/// Larger pictures are scaled down to fit, keeping their aspect ratio: players show covers far
/// smaller, and every copy of an album carries its own.
inline constexpr int kMaxCoverSide = 1000;

/// The covers a copy run with "Write tags" puts into its copies and album folders, taken from the
/// iPod's artwork database and at most kMaxCoverSide pixels a side. The run copies album by
/// album, so the JPEG of each picture is kept while its album is copied and encoded once for all
/// its tracks (even where the artwork database holds one image record per track); moving on to
/// another album lets the last one go, so that a long run holds one album's covers at a time.
/// Artwork that cannot be read or decoded gives no cover, for the tracks it concerns only. One
/// instance per run, used on the run's thread.
class AlbumCovers {
  public:
    /// The JPEG of `track`'s cover on the iPod at `deviceRoot`, or empty when it has none.
    /// `album` names the album being copied (its artist and title, say); another name starts a
    /// new album.
    QByteArray jpegOf(const Library& library, const TrackRecord& track, const QString& deviceRoot,
                      const QString& album);

    /// Whether the folder `folder` is still to be given a cover file; false once coverFileSettled
    /// was called for it in this run.
    bool coverFileWanted(const QString& folder) const { return !m_settled.contains(folder); }
    /// `folder` has had its answer: a cover file was written, kept, or failed.
    void coverFileSettled(const QString& folder) { m_settled.insert(folder); }

    /// How many pictures were decoded so far.
    qint64 decodedPictures() const { return m_decoded; }
    /// How many pictures were encoded so far.
    qint64 encodedPictures() const { return m_encoded; }

  private:
    TrackCovers m_covers;
    QString m_album;
    std::map<quint32, QByteArray> m_byImage;                         // this album's image ids, JPEG or empty
    std::vector<std::pair<StoredThumbnail, QByteArray>> m_pictures;  // this album's pictures and their JPEG
    QSet<QString> m_settled;
    qint64 m_decoded = 0;
    qint64 m_encoded = 0;
};

}  // namespace quillet
