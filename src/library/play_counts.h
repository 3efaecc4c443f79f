// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/huge_page_allocator.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillet {

class DeviceClock;
struct TrackDetails;
using TrackDetailsList = std::vector<TrackDetails, HugePageAllocator<TrackDetails>>;

/// What the iPod itself noted about one track since the last sync, from
/// iPod_Control/iTunes/Play Counts: one entry per track, in the iTunesDB's track order. The
/// older, shorter entries have no rating or skips.
struct PlayCountsEntry {
    quint32 plays = 0;              // plays since the sync
    quint32 lastPlayed = 0;         // device date (seconds since 1904), 0 for none
    std::optional<quint32> rating;  // stars x 20, as the device now shows it
    std::optional<quint32> skips;   // skips since the sync
};

/// The entries of a Play Counts file's bytes. A file that is not one ("mhdp" header, entries of
/// at least 8 bytes) gives none, and entries past its end are not made up.
std::vector<PlayCountsEntry> parsePlayCounts(const QByteArray& bytes);

/// parsePlayCounts of root/iPod_Control/iTunes/Play Counts (letter case tolerated); none when
/// the file is missing, unreadable or not a regular file.
std::vector<PlayCountsEntry> readPlayCounts(const QString& root);

/// Merges the device's changes into the tracks' details, entry i into details[i], as the device
/// shows them: plays and skips added to the synced counts, the last-played date and the rating
/// replaced. A value out of range leaves the field unset.
void mergePlayCounts(const std::vector<PlayCountsEntry>& entries, TrackDetailsList& details, const DeviceClock& clock);

/// Stars 0 to 5 from a stored rating (stars x 20); nothing for 0 (not rated) or above 100.
/// Inline: the iTunesDB reader asks it once a track.
inline std::optional<qint32> starsFromRating(quint32 stored)
{
    if (stored == 0 || stored > 100)
        return std::nullopt;
    return static_cast<qint32>((stored + 10) / 20);
}

}  // namespace quillet
