// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_file.h"

#include "library/library_loading.h"

namespace quillet {

namespace {

/// The longest database header taken seriously; real ones are a few hundred bytes.
constexpr quint32 kLongestDatabaseHeader = 64 * 1024;

}  // namespace

bool DatabaseFile::rewind()
{
    if (!m_stream->rewind()) {
        m_error = m_stream->error();
        return false;
    }
    m_base = 0;
    m_size = 0;
    m_atEnd = false;
    return true;
}

void DatabaseFile::dropBefore(qint64 from)
{
    if (from <= m_base)
        return;
    const qsizetype drop = static_cast<qsizetype>(qMin<qint64>(from - m_base, m_size));
    std::memmove(m_bytes.get(), m_bytes.get() + drop, static_cast<size_t>(m_size - drop));
    m_size -= drop;
    m_base += drop;
}

bool DatabaseFile::fill(qint64 from, qint64 to)
{
    // A jump well past the bytes held (over the master playlist, which the walk leaves
    // unread) skips what lies between instead of reading it, where the file lets it; past
    // the file's size the jump reads on, so that the end is found where it is.
    if (from - end() >= m_block && !m_atEnd && from < m_stream->knownSize() && m_stream->skipTo(from)) {
        m_base = from;
        m_size = 0;
    }
    while (to >= end()) {
        dropBefore(from);               // also while skipping far ahead: only a block is ever held
        reserve(m_size + m_block + 1);  // + 1: room for the 0 byte after the file
        const qsizetype got = m_stream->read(m_bytes.get() + m_size, m_block);
        if (got < 0) {
            m_error = m_stream->error();
            return false;
        }
        if (got == 0) {
            m_atEnd = true;
            m_bytes[static_cast<size_t>(m_size++)] = '\0';
            break;
        }
        m_size += got;
    }
    return to < end();
}

void DatabaseFile::reserve(qsizetype capacity)
{
    if (capacity <= m_capacity)
        return;
    const qsizetype grown = qMax(capacity, 2 * m_capacity);
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(grown)]);
    if (m_size > 0)
        std::memcpy(bytes.get(), m_bytes.get(), static_cast<size_t>(m_size));
    m_bytes = std::move(bytes);
    m_capacity = grown;
}

Error checkDatabaseHeader(DatabaseFile& file, const QString& path)
{
    const auto tooShort = [&] {
        const qint64 size = file.stream().knownSize();
        const QString reason = size >= 0 ? QStringLiteral("holds %1 bytes, too few for its header").arg(size)
                                         : QStringLiteral("ends inside its header");
        return unreadableDatabase(ErrorNumber::InputPastEndOfFile, path, reason);
    };
    const auto failed = [&] {
        // A read error is the read's own; an inflated stream that ended early is one more cut file.
        const Error& error = file.error();
        return error && error.number != ErrorNumber::InputPastEndOfFile ? error : tooShort();
    };
    if (!file.ensure(0, 11)) {
        // An empty file holds no database to be damaged: there is nothing to read.
        if (!file.error() && file.atEnd() && file.end() == 1)
            return {};
        return failed();
    }
    if (!file.signatureAt(0, "mhbd"))
        return unreadableDatabase(ErrorNumber::TypeMismatch, path,
                                  QStringLiteral("does not begin with a database header (mhbd)"));
    // The header's own length, where it is one a database could have.
    const quint32 headerLength = file.u32(4);
    if (headerLength > 12 && headerLength <= kLongestDatabaseHeader && !file.ensure(0, headerLength - 1))
        return failed();
    return {};
}

}  // namespace quillet
