// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/spelling_table.h"

namespace quillet {

// Empties, fills and doubles the slot array; slots hold entry ids, so growing moves no entry or
// text.
void SpellingTable::clear()
{
    m_slots.clear();
    m_entries.clear();
    m_arena.clear();
    m_mask = 0;
}

void SpellingTable::place(quint64 h, qint64 entry)
{
    size_t i = h & m_mask;
    // Ends at a free slot because insert grows first, keeping half the slots empty.
    while (m_slots[i].entry >= 0)
        i = (i + 1) & m_mask;
    m_slots[i] = {h, entry};
}

void SpellingTable::grow()
{
    const size_t size = m_slots.empty() ? 64 : 2 * m_slots.size();
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    // Must precede place, which masks with it; 128 slots give 127, so sizes stay powers of two.
    m_mask = size - 1;
    for (const Slot& slot : old)
        if (slot.entry >= 0)
            place(slot.hash, slot.entry);
}

}  // namespace quillet
