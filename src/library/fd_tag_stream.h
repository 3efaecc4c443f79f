// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <sys/types.h>
#include <tiostream.h>

namespace quillet {

/// The reading half of the streams TagLib gets over a caller's open descriptor (not owned, its
/// file offset untouched): reads with pread in pieces, a position of its own, the first failure's
/// errno kept, and a stop flag that makes the file look empty. What writing does, the stream that
/// derives from it decides.
class FdTagStream : public TagLib::IOStream {
  public:
    /// The errno of the first operation that failed (ECANCELED once the stop flag was seen);
    /// 0 while none has.
    int failure() const { return m_failure; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    void clear() override;
    long tell() const override;
    /// The file's size, asked each time; 0 once the stop flag is set.
    long length() override;

  protected:
    /// Reads, writes and moves go in pieces of this size, so that a stop set meanwhile is seen
    /// after one of them, not after a damaged header's hundreds of megabytes.
    static constexpr size_t kPiece = 1 << 20;

    /// `fd` below 0 is a stream that is not open. `name` is only what TagLib's messages call the
    /// file; `stop` (not owned), when given, is the flag that gives the work up.
    FdTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop);

    int fd() const { return m_fd; }
    off_t position() const { return m_position; }
    void setPosition(off_t position) { m_position = position; }

    /// Keeps `error` (EIO for 0) unless an earlier failure is kept already.
    void fail(int error);
    /// Whether the stop flag is set (which counts as a failure).
    bool stopped();
    /// Reads up to `length` bytes at `at` into `data`; `got` says how many came before the end
    /// of the file. False when a read failed or the stop flag was set.
    bool readAt(char* data, size_t length, off_t at, size_t& got);
    /// The file's size now into `size`; false, and a failure, when it cannot be told.
    bool statSize(off_t& size);

  private:
    int m_fd;
    QByteArray m_name;
    const std::atomic<bool>* m_stop;
    off_t m_position = 0;
    int m_failure = 0;
};

}  // namespace quillet
