// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace quillet {

namespace detail {

/// Storage shared by the paths of one load: the part every path begins with (the iPod's root,
/// or the SQLite base location under it) and the places of many tracks side by side, each in
/// one byte per code unit when it fits Latin-1, else in UTF-16. Places that begin with the
/// block's stem (the folders above the first place's own, "/iPod_Control/Music/") keep only
/// what follows it.
struct TrackPathBlock : QSharedData {
    QString root;
    QString stem;
    std::unique_ptr<char[]> bytes;
};

}  // namespace detail

/// Where a track's file lies on the iPod, as one path (root + "/iPod_Control/Music/F12/ABCD.mp3").
/// The 40 000 paths of a full iPod all begin with the same root, and the place after it is nearly
/// always plain ASCII: a path is therefore kept as a reference to a block that holds the root once
/// and the places of many tracks in one byte per character, and toString() builds the whole text
/// when it is needed. A value type: copies share the block.
class TrackPath {
  public:
    TrackPath() = default;
    /// A path given whole (by a tool or a test): kept as its own root, with nothing after it.
    explicit TrackPath(const QString& whole);

    /// The whole path.
    QString toString() const;
    /// The length of toString(), in UTF-16 code units.
    qsizetype size() const
    {
        return m_block ? m_block->root.size() + ((m_units & kStemmed) ? m_block->stem.size() : 0) + placeUnits() : 0;
    }
    bool isEmpty() const { return size() == 0; }

    friend bool operator==(const TrackPath& a, const TrackPath& b) { return a.toString() == b.toString(); }
    friend bool operator==(const TrackPath& a, const QString& b);

  private:
    friend class TrackPathMaker;

    static constexpr quint32 kWide = 0x80000000u;     // in m_units: the place is kept in UTF-16
    static constexpr quint32 kStemmed = 0x40000000u;  // in m_units: the block's stem comes first

    qsizetype placeUnits() const { return static_cast<qsizetype>(m_units & ~(kWide | kStemmed)); }

    QExplicitlySharedDataPointer<detail::TrackPathBlock> m_block;
    quint32 m_offset = 0;  // of the place, in bytes into the block
    quint32 m_units = 0;   // the place's length in code units, with kWide and kStemmed
};

/// Makes the paths of one load: every path begins with `root`; the places are packed into
/// blocks of a few tens of kilobytes, each freed when the last path in it goes.
class TrackPathMaker {
  public:
    explicit TrackPathMaker(const QString& root);

    /// The root alone (a track without a location).
    TrackPath rootOnly();
    /// Root followed by the `count` UTF-16 code units at `units`.
    TrackPath make(const char16_t* units, qsizetype count);

  private:
    void newBlock(const char16_t* units, qsizetype count);

    QString m_root;
    QExplicitlySharedDataPointer<detail::TrackPathBlock> m_block;
    quint32 m_used = 0;  // bytes of the current block given out
};

}  // namespace quillet
