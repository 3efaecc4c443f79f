// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/sqlite_file_check.h"

#include "library/regular_file.h"

#include <QByteArray>

#include <cstring>

namespace quillet {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its closing 0, the file's first 16 bytes
constexpr qsizetype kMagicBytes = sizeof kMagic;
constexpr qsizetype kHeaderBytes = 100;

quint32 be16At(const QByteArray& bytes, qsizetype at)
{
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32{u[0]} << 8 | quint32{u[1]};
}

quint32 be32At(const QByteArray& bytes, qsizetype at)
{
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32{u[0]} << 24 | quint32{u[1]} << 16 | quint32{u[2]} << 8 | quint32{u[3]};
}

Error cut(const QString& shownPath, qint64 size, qint64 expected)
{
    return Error::of(ErrorNumber::InputPastEndOfFile,
                     QStringLiteral("%1: %2 is cut short: it holds %3 bytes, its header gives it %4")
                         .arg(describeError(ErrorNumber::InputPastEndOfFile), shownPath)
                         .arg(size)
                         .arg(expected));
}

}  // namespace

Error checkSqliteFileLength(const RegularFile& file, const QString& shownPath)
{
    const qint64 size = file.size();
    if (size == 0)
        return {};  // an empty database, which SQLite reads as one without tables
    QByteArray header;
    if (Error error = file.readAt(0, kHeaderBytes, header))
        return Error::of(error.number, QStringLiteral("%1: %2").arg(error.description, shownPath));
    const qsizetype compared = qMin(header.size(), kMagicBytes);
    if (std::memcmp(header.constData(), kMagic, static_cast<size_t>(compared)) != 0)
        return {};  // no SQLite database: SQLite's own message says so
    if (header.size() < kHeaderBytes)
        return cut(shownPath, size, kHeaderBytes);  // the file ends inside its header

    // 1 stands for 65536, which does not fit the two bytes; anything but a power of two from
    // 512 on is no page size, and SQLite refuses the file itself.
    const quint32 pageSize = be16At(header, 16) == 1 ? 65536 : be16At(header, 16);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return {};
    // The page count in the header is only up to date when the writer that last changed the
    // file also wrote it: its "version valid for" number equals the change counter. Older
    // writers left it stale; the file then holds whole pages, as SQLite writes nothing smaller.
    const quint32 pages = be32At(header, 28);
    const bool countValid = pages != 0 && be32At(header, 92) == be32At(header, 24);
    if (countValid) {
        const qint64 expected = qint64{pages} * pageSize;
        if (size < expected)
            return cut(shownPath, size, expected);
    } else if (size % pageSize != 0) {
        return cut(shownPath, size, (size / pageSize + 1) * pageSize);
    }
    return {};
}

}  // namespace quillet
