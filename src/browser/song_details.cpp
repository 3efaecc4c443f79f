// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "browser/song_details.h"

#include "browser/browser.h"
#include "library/library_tree.h"

#include <algorithm>

namespace quillet {

// Gives the text of one detail of a song: number and size come from the track record, the length
// from the library's details through the track's index. A detail that is absent gives an empty
// string.
QString durationText(qint64 milliseconds)
{
    // A negative length counts as zero and reads "0:00".
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // 3,723,000 ms is 3723 s: 1 hour, 62 % 60 = 2 minutes, 3 seconds, so "1:02:03".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString songDetailText(const Library& library, const TrackRecord& track, SongDetail detail)
{
    switch (detail) {
    case SongDetail::TrackNumber:
        return track.TrackNumber > 0 ? QString::number(track.TrackNumber) : QString();
    case SongDetail::Duration: {
        const auto index = static_cast<size_t>(track.DetailIndex);
        // An index outside Details means no length.
        if (track.DetailIndex < 0 || index >= library.Details.size())
            return {};
        const OptionalNumber<qint64> duration = library.Details[index].DurationMs;
        return duration ? durationText(*duration) : QString();
    }
    case SongDetail::Size:
        return Browser::GetSizeInText(static_cast<double>(track.FileSize));
    }
    return {};
}

}  // namespace quillet
