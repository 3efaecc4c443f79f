// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

namespace quillet {

struct TrackDetails;

/// What the library knows of one track, to be written into its copy's tags. The names are the
/// track's own, as its database spells them (not its merged group's); `details` may be null.
struct TagValues {
    QString title;
    QString artist;
    QString album;
    qint32 trackNumber = 0;  // 0: the library has none
    const TrackDetails* details = nullptr;
    QByteArray frontCoverJpeg;  // embedded only when the file holds no picture of its own
};

/// How a tagging went: the library's values are in the file; or the file could not be read as a
/// format that takes tags, nothing was written and it keeps its own tags (still a good copy); or
/// saving failed part-way, so the file may be damaged and must be copied again untagged.
enum class TagOutcome { Tagged, KeptOwnTags, SaveFailed };

/// Writes the library's values into the tags of the open, writable file `fd` (a copy, never the
/// iPod's file), whose format is told by `extension` (mp3; m4a, m4b, m4p, m4v, mp4; wav; aif,
/// aiff). The library's value wins for each field it has; every other tag and the audio data
/// stay as they are. The descriptor stays open and owned by the caller. `coverEmbedded`, when
/// given, says whether `values.frontCoverJpeg` went into the saved tags (the file had no picture).
/// A file that does not begin as its format does (an ID3 tag or an MPEG audio frame; an `ftyp`
/// box after the first box's size; RIFF and WAVE; FORM and AIFF or AIFC) keeps its own tags
/// unread. `stop`, when given and set (from another thread), gives the tagging up: it ends soon,
/// and its outcome and the file's bytes are then of no use.
TagOutcome writeTags(int fd, const QString& extension, const TagValues& values, bool* coverEmbedded = nullptr,
                     const std::atomic<bool>* stop = nullptr);

/// The POPM rating byte for a number of stars (0 to 5), on the scale most players read.
int popmRatingOfStars(int stars);

}  // namespace quillet
