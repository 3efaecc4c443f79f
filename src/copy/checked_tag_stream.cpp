// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/checked_tag_stream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace quillet {

CheckedTagStream::CheckedTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop)
    : CheckedTagStream(fd, fd >= 0 ? ::fcntl(fd, F_GETFL) : -1, name, stop)
{
}

CheckedTagStream::CheckedTagStream(int fd, int flags, const QByteArray& name, const std::atomic<bool>* stop)
    : FdTagStream(flags < 0 ? -1 : fd, name, stop), m_readOnly(flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
{
}

bool CheckedTagStream::writable()
{
    if (!isOpen() || stopped())
        return false;
    if (m_readOnly)
        fail(EBADF);
    return failure() == 0;
}

bool CheckedTagStream::writeAt(const char* data, size_t length, off_t at)
{
    size_t put = 0;
    while (put < length) {
        if (stopped())
            return false;
        // Writes go in pieces as reads do, so that a tagging given up meanwhile stops after one.
        const size_t piece = std::min(length - put, kPiece);
        const ssize_t n = ::pwrite(fd(), data + put, piece, at + static_cast<off_t>(put));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        if (n == 0) {  // no progress and no reason given: never taken for a success
            fail(EIO);
            return false;
        }
        put += static_cast<size_t>(n);
    }
    return true;
}

bool CheckedTagStream::moveBytes(off_t from, off_t count, off_t to)
{
    if (count <= 0 || from == to)
        return true;
    // One piece at a time: the whole of a large video is never held at once.
    std::vector<char> buffer(static_cast<size_t>(std::min(count, static_cast<off_t>(kPiece))));
    const bool up = to > from;
    off_t done = 0;
    while (done < count) {
        const off_t piece = std::min<off_t>(count - done, static_cast<off_t>(buffer.size()));
        // Moving up, the last piece goes first; moving down, the first.
        const off_t at = up ? count - done - piece : done;
        size_t got = 0;
        if (!readAt(buffer.data(), static_cast<size_t>(piece), from + at, got))
            return false;
        if (static_cast<off_t>(got) != piece) {  // the file is shorter than it said a moment ago
            fail(EIO);
            return false;
        }
        if (!writeAt(buffer.data(), static_cast<size_t>(piece), to + at))
            return false;
        done += piece;
    }
    return true;
}

bool CheckedTagStream::offsetOf(unsigned long start, unsigned long extra, off_t& offset)
{
    constexpr auto largest = static_cast<unsigned long>(std::numeric_limits<long>::max());
    if (start > largest || extra > largest - start) {
        fail(EFBIG);
        return false;
    }
    offset = static_cast<off_t>(start + extra);
    return true;
}

void CheckedTagStream::writeBlock(const TagLib::ByteVector& data)
{
    if (!writable())
        return;
    if (writeAt(data.data(), data.size(), position()))
        setPosition(position() + static_cast<off_t>(data.size()));
}

void CheckedTagStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace)
{
    if (!writable())
        return;
    off_t at = 0;
    off_t tail = 0;  // where the bytes after the replaced ones begin
    if (!offsetOf(start, 0, at) || !offsetOf(start, replace, tail))
        return;
    const auto size = static_cast<unsigned long>(data.size());
    if (size <= replace) {
        setPosition(at);
        writeBlock(data);
        if (size < replace)
            removeBlock(start + size, replace - size);
        return;
    }
    // Growing: what follows moves up first (from its end, so that nothing is overwritten before it
    // has moved), then the new bytes go into the room made.
    const long end = length();
    if (failure() != 0)
        return;
    const off_t following = std::max<off_t>(0, end - tail);
    const auto grow = static_cast<off_t>(size - replace);
    if (!moveBytes(tail, following, tail + grow) || !writeAt(data.data(), size, at))
        return;
    // Where TagLib's FileStream leaves it: after the last byte it moved.
    setPosition(at + static_cast<off_t>(size) + following);
}

void CheckedTagStream::removeBlock(unsigned long start, unsigned long length)
{
    if (!writable())
        return;
    off_t at = 0;
    off_t from = 0;
    if (!offsetOf(start, 0, at) || !offsetOf(start, length, from))
        return;
    const long end = CheckedTagStream::length();
    if (failure() != 0)
        return;
    const off_t following = std::max<off_t>(0, end - from);
    if (!moveBytes(from, following, at))
        return;
    truncate(at + following);
    setPosition(at + following);
}

bool CheckedTagStream::readOnly() const
{
    return m_readOnly;
}

void CheckedTagStream::truncate(long length)
{
    if (!writable())
        return;
    if (length < 0) {
        fail(EINVAL);
        return;
    }
    while (::ftruncate(fd(), length) != 0) {
        if (errno != EINTR) {
            fail(errno);
            return;
        }
    }
}

}  // namespace quillet
