// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/fd_tag_stream.h"

namespace quillet {

/// The stream TagLib reads and writes a copy's tags through: the caller's open descriptor (not
/// owned, its file offset untouched), every read and write checked. TagLib's own FileStream drops
/// write errors, so a save onto a full disk reported success over a cut-off file; this one keeps
/// the first failure's errno, and after it writes nothing more (the copy is made again anyway).
/// A tagging that is given up from another thread stops here: once `stop` is set, the file looks
/// empty and takes no writes, so TagLib's reading ends within one piece of reading or writing.
class CheckedTagStream : public FdTagStream {
  public:
    /// `name` is only what TagLib's messages call the file; `stop` (not owned), when given, is
    /// the flag that gives the tagging up. failure() then also tells a write, move or truncation
    /// that failed.
    explicit CheckedTagStream(int fd, const QByteArray& name = {}, const std::atomic<bool>* stop = nullptr);

    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    void truncate(long length) override;

  private:
    /// `flags` are the descriptor's status flags, below 0 when it has none (not open).
    CheckedTagStream(int fd, int flags, const QByteArray& name, const std::atomic<bool>* stop);

    /// Open for writing and nothing failed yet; a write to a read-only stream is a failure.
    bool writable();
    bool writeAt(const char* data, size_t length, off_t at);
    /// Moves the `count` bytes at `from` to `to`, in the order that reads each before it is
    /// overwritten (from the end when they move up, from the start when they move down).
    bool moveBytes(off_t from, off_t count, off_t to);
    /// `start` + `extra` as a file offset; a failure when it cannot be one.
    bool offsetOf(unsigned long start, unsigned long extra, off_t& offset);

    bool m_readOnly;
};

}  // namespace quillet
