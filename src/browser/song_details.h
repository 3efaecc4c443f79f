// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet {

struct Library;
struct TrackRecord;

/// The details the song list shows beside a title, in the order of its columns after the title.
enum class SongDetail { TrackNumber, Duration, Size };

/// The text of one detail of `track` of `library`: its track number ("" for none), its length
/// ("3:56", "1:02:03"; "" when the database gives none) or its size as the selection summary
/// writes sizes ("4.2 MB").
QString songDetailText(const Library& library, const TrackRecord& track, SongDetail detail);

/// "3:56" below an hour, "1:02:03" from an hour; whole seconds, rounded down.
QString durationText(qint64 milliseconds);

}  // namespace quillet
