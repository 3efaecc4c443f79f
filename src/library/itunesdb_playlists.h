// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QtGlobal>

#include <utility>
#include <vector>

namespace quillet {

class DatabaseFile;
struct PlaylistRecord;

/// Reads the playlists that follow an iTunesDB's tracks, naming their tracks by load index. The
/// walk hands it the file where the track list ended and the unique ids of the tracks it stored;
/// it owns only the look-up from id to track, made on the first item that needs it.
class ITunesDBPlaylists {
  public:
    /// `ids`: the unique id of each stored track, in load order; it must outlive this.
    ITunesDBPlaylists(DatabaseFile& file, const std::vector<quint32>& ids);

    /// Reads the data sets from `q` on into `playlists`: the set of type 3 where there is one,
    /// else the first of type 2. After an error `playlists` holds what stands of them.
    Error read(qint64 q, std::vector<PlaylistRecord>& playlists);

  private:
    Error readPlaylistSet(qint64 r, qint64 end, std::vector<PlaylistRecord>& out);
    Error pastEnd() const;
    void addTrackOf(quint32 id, PlaylistRecord& playlist);

    DatabaseFile& m_file;
    const std::vector<quint32>& m_ids;
    std::vector<std::pair<quint32, qint32>> m_byId;  // (id, load index), sorted; made when needed
    bool m_idsIndexed = false;                       // m_byDenseId has been made (or found not to fit)
    std::vector<qint32> m_byDenseId;                 // load index by id - m_lowestId, -1 for none
    quint32 m_lowestId = 0;
};

}  // namespace quillet
