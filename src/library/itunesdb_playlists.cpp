// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_playlists.h"

#include "library/itunesdb_file.h"
#include "library/library_tree.h"
#include "library/utf16le_text.h"

#include <algorithm>
#include <utility>

namespace quillet {

ITunesDBPlaylists::ITunesDBPlaylists(DatabaseFile& file, const std::vector<quint32>& ids) : m_file(file), m_ids(ids) {}

Error ITunesDBPlaylists::pastEnd() const
{
    return m_file.error() ? m_file.error() : Error::of(ErrorNumber::InputPastEndOfFile);
}

Error ITunesDBPlaylists::read(qint64 q, std::vector<PlaylistRecord>& playlists)
{
    // The playlists are held twice: in the data set of type 3, in the order the music program
    // shows them (its podcasts grouped by show), and in the data set of type 2, in an order of
    // its own. Type 3 is taken where there is one, type 2 otherwise, as libgpod does too.
    std::vector<PlaylistRecord> playlistSet;  // the first set of type 2, for a database without type 3
    bool playlistSetMet = false;
    for (;;) {
        if (!m_file.ensure(q, q + 15)) {
            if (m_file.error())
                return m_file.error();
            if (m_file.atEnd() && q < m_file.end() - 1) {
                playlists = std::move(playlistSet);
                return pastEnd();  // a data set header cut short
            }
            break;
        }
        if (!m_file.signatureAt(q, "mhsd"))
            break;
        const quint32 headerLength = m_file.u32(q + 4);
        const quint32 length = m_file.u32(q + 8);
        const quint32 type = m_file.u32(q + 12);
        if (headerLength < 16 || length < headerLength)
            break;  // not a data set that can be followed: what came before stands
        if (type == 3 || (type == 2 && !playlistSetMet)) {
            std::vector<PlaylistRecord> lists;
            if (const Error error = readPlaylistSet(q + headerLength, q + length, lists)) {
                // The file ends inside the set: a whole set of type 2 read before it is kept
                // rather than a part of this one.
                playlists = std::move(playlistSetMet ? playlistSet : lists);
                return error;
            }
            if (type == 3) {
                playlists = std::move(lists);
                return {};
            }
            playlistSet = std::move(lists);
            playlistSetMet = true;
        }
        q += length;
    }
    playlists = std::move(playlistSet);
    return {};
}

Error ITunesDBPlaylists::readPlaylistSet(qint64 r, qint64 end, std::vector<PlaylistRecord>& out)
{
    if (!m_file.ensure(r, r + 15))
        return pastEnd();
    if (!m_file.signatureAt(r, "mhlp"))
        return {};
    const quint32 count = m_file.u32(r + 8);
    r += m_file.u32(r + 4);
    for (quint32 i = 0; i < count && r + 48 <= end; ++i) {
        if (!m_file.ensure(r, r + 47))
            return pastEnd();
        if (!m_file.signatureAt(r, "mhyp"))
            return {};
        const quint32 headerLength = m_file.u32(r + 4);
        const quint32 length = m_file.u32(r + 8);
        if (headerLength < 48 || length < headerLength || r + length > end)
            return {};
        const qint64 playlistEnd = r + length;
        if (m_file.at(r + 20) != 0) {
            // The master playlist is the whole library, not a user's list: passed over unread.
            r = playlistEnd;
            continue;
        }
        PlaylistRecord playlist;
        playlist.Podcast = m_file.at(r + 42) != 0;  // the byte after it marks a folder
        for (qint64 c = r + headerLength; c + 12 <= playlistEnd;) {
            if (!m_file.ensure(c, c + 15))
                return pastEnd();
            const quint32 childLength = m_file.u32(c + 8);
            if (childLength < 12 || c + childLength > playlistEnd)
                break;
            if (m_file.signatureAt(c, "mhod")) {
                const quint32 type = m_file.u32(c + 12);
                if (type == 50 || type == 51) {
                    playlist.Smart = true;  // its rules; the members stored below still count
                } else if (type == 1 && childLength > 40) {
                    const qint64 units = (qint64{childLength} - 40) / 2;
                    if (!m_file.ensure(c, c + 40 + 2 * units - 1))
                        return pastEnd();
                    playlist.Name = fromUtf16le(m_file.data(c + 40), static_cast<qsizetype>(units));
                }
            } else if (m_file.signatureAt(c, "mhip") && childLength >= 28) {
                if (!m_file.ensure(c, c + 27))
                    return pastEnd();
                // A podcast group's heading names no track of its own.
                if ((m_file.u32(c + 16) & 0x100u) == 0)
                    addTrackOf(m_file.u32(c + 24), playlist);
            }
            c += childLength;
        }
        out.push_back(std::move(playlist));
        r = playlistEnd;
    }
    return {};
}

void ITunesDBPlaylists::addTrackOf(quint32 id, PlaylistRecord& playlist)
{
    if (!m_idsIndexed && !m_ids.empty()) {
        m_idsIndexed = true;
        // Ids are usually numbered from some start without many gaps: a table indexed by id
        // then finds a track with one look-up. The first of two tracks with one id is the one
        // named.
        const auto [low, high] = std::minmax_element(m_ids.begin(), m_ids.end());
        if (quint64{*high} - *low < 4 * quint64{m_ids.size()}) {
            m_lowestId = *low;
            m_byDenseId.assign(static_cast<size_t>(*high - *low) + 1, -1);
            for (size_t i = m_ids.size(); i-- > 0;)
                m_byDenseId[m_ids[i] - *low] = static_cast<qint32>(i);
        }
    }
    if (!m_byDenseId.empty()) {
        if (id >= m_lowestId && id - m_lowestId < m_byDenseId.size())
            if (const qint32 index = m_byDenseId[id - m_lowestId]; index >= 0)
                playlist.Tracks.push_back(index);
        return;
    }
    if (m_byId.empty() && !m_ids.empty()) {
        m_byId.reserve(m_ids.size());
        for (size_t i = 0; i < m_ids.size(); ++i)
            m_byId.emplace_back(m_ids[i], static_cast<qint32>(i));
        // Stable: of two tracks with one id, the first is the one named.
        std::stable_sort(m_byId.begin(), m_byId.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    const auto found = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                                        [](const auto& entry, quint32 key) { return entry.first < key; });
    if (found != m_byId.end() && found->first == id)
        playlist.Tracks.push_back(found->second);
}

}  // namespace quillet
