// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace quillet {

/// Where the iTunesDB reader's bytes come from: the database file as it lies on the device, or,
/// for a compressed database, its plain header followed by its body inflated on the fly. The
/// reader asks for the next bytes in order and never sees the difference. Owns the file.
class ITunesDBStream {
  public:
    virtual ~ITunesDBStream() = default;

    /// Up to `max` next bytes into `into`: how many, 0 at the end, -1 on a failure (error()).
    virtual qsizetype read(char* into, qsizetype max) = 0;
    /// Back to the first byte, for a second pass over the database.
    virtual bool rewind() = 0;
    /// Makes the next read() begin at byte `position`, past the bytes read so far and before
    /// knownSize(), without reading what lies between; false when the stream cannot (an inflated
    /// body is only ever read through) or the file refuses it, the stream then being unmoved.
    virtual bool skipTo(qint64 /*position*/) { return false; }
    /// The total number of bytes read() gives, when known before reading them (a plain file);
    /// -1 for an inflated body, whose size no field gives.
    virtual qint64 knownSize() const = 0;
    /// Whether the body is inflated from a compressed file.
    virtual bool compressed() const = 0;

    const Error& error() const { return m_error; }

  protected:
    Error m_error;
};

/// The most bytes an inflated database may come to: beyond it the load stops (error 6), so that
/// a small crafted file cannot keep the reader inflating for ever.
inline constexpr qint64 kInflatedLimit = qint64{1} << 32;

/// Whether the first bytes of a database, `head` of `size` bytes, announce a compressed body: an
/// "mhbd" header whose value at offset 12 is 2, or whose header is followed by a zlib header.
/// `size` must reach two bytes past the header's length for the second test to apply.
bool looksCompressed(const char* head, qsizetype size);

/// Whether the database file at `path` is compressed (looksCompressed of its first bytes).
/// False when it cannot be read.
bool isCompressedITunesDB(const QString& path);

/// The stream over the open database file `fd` (taken over and closed by the stream): plain,
/// or inflating when looksCompressed says so, stopping with error 6 once the inflated bytes
/// would pass `inflatedLimit`. A stream that ends before its zlib end, or is damaged, fails with
/// error 62 (input past end of file) after the bytes inflated before the damage.
std::unique_ptr<ITunesDBStream> openITunesDBStream(int fd, qint64 inflatedLimit = kInflatedLimit);

}  // namespace quillet
