// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QtGlobal>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

/// Raw UTF-16LE spellings of names, each under an owner (an artist's index for its albums, -1
/// for artists), each spelling with the index of the artist or album it leads to. Tracks spell
/// their names a handful of ways, so a spelling met before is placed without building,
/// folding or hashing a QString, and two spellings are told apart by their ids alone.
/// Open addressing over a flat array, the texts side by side in one arena; the hash is seeded
/// per load, so no crafted database can make it collide at will.
class SpellingTable {
  public:
    explicit SpellingTable(quint64 seed) : m_seed(seed) {}

    /// The hash of a spelling: the text `raw`, or the two texts `raw` and `more` one after the
    /// other (the owner must then tell where the first ends).
    quint64 hash(qint64 owner, std::string_view raw, std::string_view more = {}) const
    {
        quint64 h = m_seed ^ (static_cast<quint64>(owner) * 0x9E3779B97F4A7C15ull) ^ (raw.size() + more.size());
        h = mix(h, raw);
        if (!more.empty())
            h = mix(h, more);
        return h ^ (h >> 29);
    }

    /// Asks for the memory that find(h, ...) reads first.
    void prefetch(quint64 h) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[h & m_mask]);
    }

    /// The id of the spelling, or -1 when it is new.
    qint64 find(quint64 h, qint64 owner, std::string_view raw, std::string_view more = {}) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.entry < 0)
                return -1;
            const Entry& entry = m_entries[static_cast<size_t>(slot.entry)];
            if (slot.hash == h && entry.owner == owner && entry.length == raw.size() + more.size()
                && std::memcmp(m_arena.data() + entry.offset, raw.data(), raw.size()) == 0
                && (more.empty()
                    || std::memcmp(m_arena.data() + entry.offset + raw.size(), more.data(), more.size()) == 0))
                return slot.entry;
        }
    }

    /// Adds a new spelling leading to `index`; returns its id.
    qint64 insert(quint64 h, qint64 owner, std::string_view raw, qsizetype index, std::string_view more = {})
    {
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        m_entries.push_back({owner, m_arena.size(), raw.size() + more.size(), index});
        m_arena += raw;
        m_arena += more;
        const auto id = static_cast<qint64>(m_entries.size() - 1);
        place(h, id);
        return id;
    }

    qsizetype indexOf(qint64 id) const { return m_entries[static_cast<size_t>(id)].index; }
    /// The text of a spelling (both texts, one after the other, for a pair).
    std::string_view textOf(qint64 id) const
    {
        const Entry& entry = m_entries[static_cast<size_t>(id)];
        return {m_arena.data() + entry.offset, entry.length};
    }

    void clear();

  private:
    struct Slot {
        quint64 hash = 0;
        qint64 entry = -1;
    };
    struct Entry {
        qint64 owner;
        size_t offset;  // of the text in m_arena
        size_t length;
        qsizetype index;
    };

    static quint64 mix(quint64 h, std::string_view raw)
    {
        const char* p = raw.data();
        size_t n = raw.size();
        quint64 word = 0;
        if (n > 8) {
            for (; n > 8; p += 8, n -= 8) {
                std::memcpy(&word, p, 8);
                h = (h ^ word) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 32;
            }
            // The last 1 to 8 bytes as the 8 that end the text (overlapping those just mixed):
            // one load, where gathering them byte by byte would stall on the bytes' stores.
            std::memcpy(&word, p + n - 8, 8);
        } else if (n >= 4) {
            quint32 first;
            quint32 last;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + n - 4, 4);
            word = first | (quint64{last} << 32);
        } else if (n > 0) {
            word = static_cast<quint8>(p[0]) | (quint64{static_cast<quint8>(p[n / 2])} << 8)
                   | (quint64{static_cast<quint8>(p[n - 1])} << 16);
        }
        return (h ^ word) * 0xC4CEB9FE1A85EC53ull;
    }

    void place(quint64 h, qint64 entry);
    void grow();

    quint64 m_seed;
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::string m_arena;
    size_t m_mask = 0;
};

}  // namespace quillet
