// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/group_index.h"

#include "library/caseless_key.h"

namespace quillet {

GroupIndex::GroupIndex(ArtistList& artists, bool indexExisting) : m_artists(artists)
{
    if (!indexExisting)
        return;
    // QHash::insert keeps the value inserted last: from the last artist and album to the first,
    // so that the first of two with one key is the one found.
    m_albumOfKey.resize(artists.size());
    for (size_t a = artists.size(); a-- > 0;) {
        m_artistOfKey.insert(caselessKey(artists[a].Name), a);
        const std::vector<AlbumRecord>& albums = artists[a].Albums;
        for (size_t b = albums.size(); b-- > 0;)
            m_albumOfKey[a].insert(caselessKey(albums[b].Name), b);
    }
}

size_t GroupIndex::artistOf(const QString& name, bool* made)
{
    QString key = caselessKey(name);
    if (const auto found = m_artistOfKey.constFind(key); found != m_artistOfKey.cend()) {
        if (made)
            *made = false;
        return found.value();
    }
    const size_t a = m_artists.size();
    m_artists.emplace_back().Name = name;
    m_albumOfKey.emplace_back();
    m_artistOfKey.insert(std::move(key), a);
    if (made)
        *made = true;
    return a;
}

size_t GroupIndex::albumOf(size_t artist, const QString& name, bool* made)
{
    QString key = caselessKey(name);
    QHash<QString, size_t>& albums = m_albumOfKey[artist];
    if (const auto found = albums.constFind(key); found != albums.cend()) {
        if (made)
            *made = false;
        return found.value();
    }
    std::vector<AlbumRecord>& records = m_artists[artist].Albums;
    const size_t b = records.size();
    records.emplace_back().Name = name;
    albums.insert(std::move(key), b);
    if (made)
        *made = true;
    return b;
}

void GroupIndex::clear()
{
    m_artistOfKey.clear();
    m_albumOfKey.clear();
}

}  // namespace quillet
