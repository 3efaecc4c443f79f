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
    if (units == 0)
        return root;  // shares the root's text
    QString whole(root.size() + units, Qt::Uninitialized);
    char16_t* out = whole.data_ptr().data();
    std::memcpy(out, root.constData(), sizeof(char16_t) * static_cast<size_t>(root.size()));
    out += root.size();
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

void TrackPathMaker::newBlock()
{
    m_block = new detail::TrackPathBlock;
    m_block->root = m_root;
    m_block->bytes.reset(new char[kBlockBytes]);
    m_used = 0;
}

TrackPath TrackPathMaker::rootOnly()
{
    if (!m_block)
        newBlock();
    TrackPath path;
    path.m_block = m_block;
    return path;
}

TrackPath TrackPathMaker::make(const char16_t* units, qsizetype count)
{
    if (count <= 0)
        return rootOnly();
    Q_ASSERT(count < qsizetype{TrackPath::kWide});
    char16_t high = 0;
    for (qsizetype i = 0; i < count; ++i)
        high |= units[i];
    const bool narrow = high < 0x100;
    const auto bytes = static_cast<quint32>(narrow ? count : 2 * count);

    TrackPath path;
    if (bytes > kBlockBytes / 4) {
        // A place this long (hardly a real one) gets a block of its own.
        path.m_block = new detail::TrackPathBlock;
        path.m_block->root = m_root;
        path.m_block->bytes.reset(new char[bytes]);
    } else {
        if (!m_block || m_used + bytes > kBlockBytes)
            newBlock();
        path.m_block = m_block;
        path.m_offset = m_used;
        m_used += bytes;
    }
    char* out = path.m_block->bytes.get() + path.m_offset;
    if (narrow) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = static_cast<char>(units[i]);
    } else {
        std::memcpy(out, units, bytes);
    }
    path.m_units = static_cast<quint32>(count) | (narrow ? 0u : TrackPath::kWide);
    return path;
}

}  // namespace quillet
