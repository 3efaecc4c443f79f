// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"
#include "library/itunesdb_stream.h"

#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <memory>

namespace quillet {

/// The database as the walk sees it: positions 0 to L-1 hold its bytes and position L holds a 0
/// byte, L being its length (for a compressed database, the length of the header and the
/// inflated body). It is read from the front in large blocks as the walk moves on, and what the
/// walk has passed is let go: the walk never goes back, so a 160 GB iPod's 50 MB database costs
/// a megabyte or two instead of a copy of itself, and a compressed one is never inflated whole.
class DatabaseFile {
  public:
    DatabaseFile(std::unique_ptr<ITunesDBStream> stream, qsizetype blockSize)
        : m_stream(std::move(stream)), m_block(qMax<qsizetype>(1, blockSize))
    {
    }
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    /// Makes positions from..to readable, letting go of everything before `from`. False when
    /// `to` lies past L, or when reading failed (error() then says why).
    bool ensure(qint64 from, qint64 to)
    {
        if (to < end())
            return true;
        if (m_atEnd || m_error)
            return false;
        if (to - from >= kLongestWindow) {
            // No chunk the walk reads is anywhere near this long: holding it would only let a
            // crafted database (a small compressed one, above all) take the memory. Past the
            // end of a file of known size it is the plain case of a chunk running past the end.
            const qint64 size = m_stream->knownSize();
            if (size >= 0 && to > size)
                return false;
            m_error = Error::of(ErrorNumber::Overflow);
            return false;
        }
        return fill(from, to);
    }

    /// One past the last readable position (L + 1 once the end of the file has been read).
    qint64 end() const { return m_base + m_size; }
    /// Whether the end has been read: L is then end() - 1.
    bool atEnd() const { return m_atEnd; }
    const char* data(qint64 i) const { return m_bytes.get() + (i - m_base); }
    qint64 positionOf(const void* p) const { return m_base + (static_cast<const char*>(p) - m_bytes.get()); }
    quint8 at(qint64 i) const { return static_cast<quint8>(*data(i)); }
    bool signatureAt(qint64 i, const char (&sig)[5]) const { return std::memcmp(data(i), sig, 4) == 0; }
    quint32 u32(qint64 i) const { return qFromLittleEndian<quint32>(data(i)); }

    const Error& error() const { return m_error; }
    /// The error behind a failed ensure(): the read's own, else the position past the end.
    Error rangeError() const { return m_error ? m_error : Error::of(ErrorNumber::SubscriptOutOfRange); }
    const ITunesDBStream& stream() const { return *m_stream; }

    /// Back to position 0, for a second pass over the file.
    bool rewind();

  private:
    static constexpr qint64 kLongestWindow = qint64{64} << 20;

    void dropBefore(qint64 from);
    bool fill(qint64 from, qint64 to);
    void reserve(qsizetype capacity);

    std::unique_ptr<ITunesDBStream> m_stream;
    qsizetype m_block;
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_capacity = 0;
    qsizetype m_size = 0;  // readable bytes from m_base on
    qint64 m_base = 0;     // position of m_bytes[0]
    bool m_atEnd = false;  // the end of the file has been read and the 0 byte put after it
    Error m_error;
};

/// A database begins with its header: "mhbd", the header's length, the file's length, and the
/// rest of the header. A file too short to hold it, or that begins with anything else, is a
/// damaged database rather than an empty iPod, and nothing of it is read. The error says so and
/// names the file. An empty file is no database at all and passes.
Error checkDatabaseHeader(DatabaseFile& file, const QString& path);

}  // namespace quillet
