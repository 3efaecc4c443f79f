// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/fd_tag_stream.h"

namespace quillet {

/// The stream TagLib reads an iPod file's tags through: the caller's open descriptor (not owned,
/// its file offset untouched), read with pread and never written. Every write, insertion,
/// removal or truncation is refused and remembered as a failure (EROFS), so that a TagLib call that
/// would change the file cannot touch the iPod. The first read error's errno is kept too, so a
/// file whose reading failed is not taken for a file without tags. Once `stop` is set the file
/// looks empty, and TagLib's reading ends within one piece of reading.
class ReadOnlyTagStream : public FdTagStream {
  public:
    /// `name` is only what TagLib's messages call the file; `stop` (not owned), when given, is
    /// the flag that gives the reading up.
    explicit ReadOnlyTagStream(int fd, const QByteArray& name = {}, const std::atomic<bool>* stop = nullptr);

    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    long length() override;
    void truncate(long length) override;

  private:
    off_t m_length = -1;  // the size, asked once: a file of the iPod does not grow while it is read
};

}  // namespace quillet
