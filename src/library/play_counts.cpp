// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/play_counts.h"

#include "library/device_path.h"
#include "library/device_time.h"
#include "library/library_tree.h"
#include "library/regular_file.h"

#include <cstring>
#include <limits>

namespace quillet {

namespace {

/// The file is tiny (a few dozen bytes a track); anything far larger is not one.
constexpr qint64 kLargestPlayCounts = qint64{64} << 20;

quint32 le32At(const QByteArray& bytes, qsizetype at)
{
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32{u[0]} | quint32{u[1]} << 8 | quint32{u[2]} << 16 | quint32{u[3]} << 24;
}

/// `base` + `more` as a count, unset when it does not fit.
std::optional<quint32> addCounts(std::optional<quint32> base, quint32 more)
{
    const quint64 sum = quint64{base.value_or(0)} + more;
    if (sum > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<quint32>(sum);
}

}  // namespace

std::vector<PlayCountsEntry> parsePlayCounts(const QByteArray& bytes)
{
    std::vector<PlayCountsEntry> entries;
    if (bytes.size() < 16 || std::memcmp(bytes.constData(), "mhdp", 4) != 0)
        return entries;
    const quint32 headerLength = le32At(bytes, 4);
    const quint32 entryLength = le32At(bytes, 8);
    const quint32 count = le32At(bytes, 12);
    if (headerLength < 16 || entryLength < 8 || headerLength > static_cast<quint64>(bytes.size()))
        return entries;
    const quint64 fitting = (static_cast<quint64>(bytes.size()) - headerLength) / entryLength;
    const quint64 n = qMin<quint64>(count, fitting);
    entries.reserve(static_cast<size_t>(n));
    for (quint64 i = 0; i < n; ++i) {
        const auto at = static_cast<qsizetype>(headerLength + i * entryLength);
        PlayCountsEntry entry;
        entry.plays = le32At(bytes, at);
        entry.lastPlayed = le32At(bytes, at + 4);
        if (entryLength >= 16)
            entry.rating = le32At(bytes, at + 12);
        if (entryLength >= 24)
            entry.skips = le32At(bytes, at + 20);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<PlayCountsEntry> readPlayCounts(const QString& root)
{
    const std::optional<QString> path = locateOnDevice(root, QStringLiteral("iPod_Control/iTunes/Play Counts"));
    if (!path)
        return {};
    // A FIFO or a device in its place is no Play Counts file: left unread, never waited on.
    return parsePlayCounts(readSmallRegularFile(*path, kLargestPlayCounts));
}

void mergePlayCounts(const std::vector<PlayCountsEntry>& entries, TrackDetailsList& details, const DeviceClock& clock)
{
    const size_t n = qMin(entries.size(), details.size());
    for (size_t i = 0; i < n; ++i) {
        const PlayCountsEntry& entry = entries[i];
        TrackDetails& track = details[i];
        if (entry.plays != 0)
            track.PlayCount = addCounts(track.PlayCount, entry.plays);
        if (const std::optional<qint64> played = clock.fromMacTime(entry.lastPlayed))
            track.LastPlayed = played;
        if (entry.rating)
            track.Rating = starsFromRating(*entry.rating);
        if (entry.skips && *entry.skips != 0)
            track.SkipCount = addCounts(track.SkipCount, *entry.skips);
    }
}

}  // namespace quillet
