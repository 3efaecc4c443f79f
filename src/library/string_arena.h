// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

namespace quillet {

/// Strings for the tree carved out of shared blocks: a track's Path and Title cost a slice of a
/// block instead of an allocation each, and the tree's 80 000 strings of a full iPod are freed
/// as a few hundred blocks. Each slice is an ordinary QString whose data begins part-way into
/// the block, as after a remove from the front, with its own closing 0; sharing the block, it is
/// copied before it is ever changed, so no string can write into another's units. A block is
/// freed when the last string in it goes.
class StringArena {
  public:
    /// A string of `size` units, closing 0 included, whose units the caller then writes.
    QString::DataPointer take(qsizetype size)
    {
        const qsizetype need = size + 1;
        if (need > kBlockUnits / 4) {
            QString own(size, Qt::Uninitialized);  // a long text gets a block of its own
            return std::move(own.data_ptr());
        }
        if (need > m_free) {
            auto [header, units] = QTypedArrayData<char16_t>::allocate(kBlockUnits);
            Q_CHECK_PTR(header);
            m_block = QString::DataPointer(header, units, 0);  // lets go of the full block
            m_next = units;
            m_free = kBlockUnits;
        }
        QString::DataPointer slice(m_block);  // one more reference to the block
        slice.ptr = m_next;
        slice.size = size;
        m_next[size] = u'\0';
        m_next += need;
        m_free -= need;
        return slice;
    }

  private:
    static constexpr qsizetype kBlockUnits = 16 * 1024;

    QString::DataPointer m_block;
    char16_t* m_next = nullptr;
    qsizetype m_free = 0;
};

/// The UTF-16LE code units at `bytes` as a string.
QString textFrom(StringArena& arena, const char* bytes, qsizetype units);

}  // namespace quillet
