// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/track_path.h"

#include <cstring>

namespace quillet {

namespace {

/// Bytes of places per shared block: about a thousand tracks' worth.
constexpr quint32 kBlockBytes = 32 * 1024;

}  // namespace

TrackPath::TrackPath(const QString& whole) : m_block(new detail::TrackPathBlock)
{
    m_block->root = whole;
}

QString TrackPath::toString() const
{
    if (!m_block)
        return {};
    const QString& root = m_block->root;
    const qsizetype units = placeUnits();
    const qsizetype stem = (m_units & kStemmed) ? m_block->stem.size() : 0;
    if (units == 0 && stem == 0)
        return root;  // shares the root's text
    QString whole(root.size() + stem + units, Qt::Uninitialized);
    char16_t* out = whole.data_ptr().data();
    std::memcpy(out, root.constData(), sizeof(char16_t) * static_cast<size_t>(root.size()));
    out += root.size();
    if (stem > 0)
        std::memcpy(out, m_block->stem.constData(), sizeof(char16_t) * static_cast<size_t>(stem));
    out += stem;
    const char* place = m_block->bytes.get() + m_offset;
    if (m_units & kWide) {
        std::memcpy(out, place, sizeof(char16_t) * static_cast<size_t>(units));
    } else {
        for (qsizetype i = 0; i < units; ++i)
            out[i] = static_cast<unsigned char>(place[i]);
    }
    return whole;
}

bool operator==(const TrackPath& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    return a.toString() == b;
}

TrackPathMaker::TrackPathMaker(const QString& root) : m_root(root) {}

void TrackPathMaker::newBlock(const char16_t* units, qsizetype count)
{
    m_block = new detail::TrackPathBlock;
    m_block->root = m_root;
    // The stem: the first place up to the folder above its own, so that the places of the next
    // thousand tracks, in the iPod's sibling folders, keep only their last folder and name.
    qsizetype last = count - 1;
    while (last >= 0 && units[last] != u'/')
        --last;
    qsizetype above = last - 1;
    while (above >= 0 && units[above] != u'/')
        --above;
    if (above > 0)
        m_block->stem = QString(reinterpret_cast<const QChar*>(units), above + 1);
    m_block->bytes.reset(new char[kBlockBytes]);
    m_used = 0;
}

TrackPath TrackPathMaker::rootOnly()
{
    if (!m_block)
        newBlock(nullptr, 0);
    TrackPath path;
    path.m_block = m_block;
    return path;
}

namespace {

/// Whether every one of the `count` code units at `units` fits one byte.
bool fitsLatin1(const char16_t* units, qsizetype count)
{
    char16_t high = 0;
    for (qsizetype i = 0; i < count; ++i)
        high |= units[i];
    return high < 0x100;
}

/// The bytes the place takes in a block.
quint32 bytesOf(bool narrow, qsizetype count)
{
    return static_cast<quint32>(narrow ? count : 2 * count);
}

}  // namespace

TrackPath TrackPathMaker::make(const char16_t* units, qsizetype count)
{
    if (count <= 0)
        return rootOnly();
    Q_ASSERT(count < qsizetype{TrackPath::kStemmed});

    TrackPath path;
    qsizetype stem = 0;
    bool narrow = fitsLatin1(units, count);
    quint32 bytes = bytesOf(narrow, count);
    if (bytes > kBlockBytes / 4) {
        // A place this long (hardly a real one) gets a block of its own.
        path.m_block = new detail::TrackPathBlock;
        path.m_block->root = m_root;
        path.m_block->bytes.reset(new char[bytes]);
    } else {
        const auto stemOf = [&] {
            const qsizetype size = m_block->stem.size();
            return size > 0 && size <= count
                           && std::memcmp(units, m_block->stem.constData(),
                                          sizeof(char16_t) * static_cast<size_t>(size))
                                  == 0
                       ? size
                       : 0;
        };
        if (!m_block)
            newBlock(units, count);
        stem = stemOf();
        narrow = fitsLatin1(units + stem, count - stem);
        bytes = bytesOf(narrow, count - stem);
        if (m_used + bytes > kBlockBytes) {
            newBlock(units, count);  // its stem is the start of this very place
            stem = stemOf();
            narrow = fitsLatin1(units + stem, count - stem);
            bytes = bytesOf(narrow, count - stem);
        }
        path.m_block = m_block;
        path.m_offset = m_used;
        m_used += bytes;
    }
    const char16_t* rest = units + stem;
    const qsizetype restCount = count - stem;
    char* out = path.m_block->bytes.get() + path.m_offset;
    if (narrow) {
        for (qsizetype i = 0; i < restCount; ++i)
            out[i] = static_cast<char>(rest[i]);
    } else {
        std::memcpy(out, rest, bytes);
    }
    path.m_units =
        static_cast<quint32>(restCount) | (narrow ? 0u : TrackPath::kWide) | (stem > 0 ? TrackPath::kStemmed : 0u);
    return path;
}

}  // namespace quillet
