#include "copy/checked_tag_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillet {

namespace {

// The bytes after a tag move in pieces of this size when the tag grows or shrinks: the whole
// of a large video is never held at once. Reads and writes go in pieces of this size too, so
// that a tagging given up meanwhile stops after one of them, not after a damaged header's
// hundreds of megabytes.
constexpr off_t kMoveBytes = 1 << 20;

}  // namespace

CheckedTagStream::CheckedTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop)
    : m_fd(fd), m_name(name), m_stop(stop)
{
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (flags < 0)
        m_fd = -1;
    else
        m_readOnly = (flags & O_ACCMODE) == O_RDONLY;
}

void CheckedTagStream::fail(int error)
{
    if (m_failure == 0)
        m_failure = error != 0 ? error : EIO;
}

bool CheckedTagStream::stopped()
{
    if (!m_stop || !m_stop->load(std::memory_order_relaxed))
        return false;
    fail(ECANCELED);
    return true;
}

bool CheckedTagStream::writable()
{
    if (!isOpen() || stopped())
        return false;
    if (m_readOnly)
        fail(EBADF);
    return m_failure == 0;
}

bool CheckedTagStream::readAt(char* data, size_t length, off_t at, size_t& got)
{
    got = 0;
    while (got < length) {
        if (stopped())
            return false;
        const size_t piece = std::min(length - got, static_cast<size_t>(kMoveBytes));
        const ssize_t n = ::pread(m_fd, data + got, piece, at + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        if (n == 0)
            break;  // the end of the file
        got += static_cast<size_t>(n);
    }
    return true;
}

bool CheckedTagStream::writeAt(const char* data, size_t length, off_t at)
{
    size_t put = 0;
    while (put < length) {
        if (stopped())
            return false;
        const size_t piece = std::min(length - put, static_cast<size_t>(kMoveBytes));
        const ssize_t n = ::pwrite(m_fd, data + put, piece, at + static_cast<off_t>(put));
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
    std::vector<char> buffer(static_cast<size_t>(std::min(count, kMoveBytes)));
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

TagLib::FileName CheckedTagStream::name() const
{
    return m_name.constData();
}

TagLib::ByteVector CheckedTagStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return {};
    // Never a buffer larger than what is left of the file: a damaged header may ask for gigabytes.
    const long size = CheckedTagStream::length();
    const unsigned long left = size > m_position ? static_cast<unsigned long>(size - m_position) : 0;
    const auto want =
        static_cast<unsigned int>(std::min({length, left, static_cast<unsigned long>(UINT_MAX)}));
    TagLib::ByteVector buffer(want);
    size_t got = 0;
    readAt(buffer.data(), want, m_position, got);
    buffer.resize(static_cast<unsigned int>(got));
    m_position += static_cast<off_t>(got);
    return buffer;
}

void CheckedTagStream::writeBlock(const TagLib::ByteVector& data)
{
    if (!writable())
        return;
    if (writeAt(data.data(), data.size(), m_position))
        m_position += static_cast<off_t>(data.size());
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
        m_position = at;
        writeBlock(data);
        if (size < replace)
            removeBlock(start + size, replace - size);
        return;
    }
    // Growing: what follows moves up first (from its end, so that nothing is overwritten before it
    // has moved), then the new bytes go into the room made.
    const long end = length();
    if (m_failure != 0)
        return;
    const off_t following = std::max<off_t>(0, end - tail);
    const auto grow = static_cast<off_t>(size - replace);
    if (!moveBytes(tail, following, tail + grow) || !writeAt(data.data(), size, at))
        return;
    // Where TagLib's FileStream leaves it: after the last byte it moved.
    m_position = at + static_cast<off_t>(size) + following;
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
    if (m_failure != 0)
        return;
    const off_t following = std::max<off_t>(0, end - from);
    if (!moveBytes(from, following, at))
        return;
    truncate(at + following);
    m_position = at + following;
}

bool CheckedTagStream::readOnly() const
{
    return m_readOnly;
}

bool CheckedTagStream::isOpen() const
{
    return m_fd >= 0;
}

void CheckedTagStream::seek(long offset, Position p)
{
    if (!isOpen())
        return;
    long base = 0;
    switch (p) {
    case Beginning: break;
    case Current: base = m_position; break;
    case End: base = length(); break;
    }
    long position = 0;
    // A place before the start is refused, as lseek refuses it, and the position stays.
    if (__builtin_add_overflow(base, offset, &position) || position < 0) {
        fail(EINVAL);
        return;
    }
    m_position = position;
}

void CheckedTagStream::clear()
{
    // Nothing sticks at the end of the file here. A failure is never cleared: it decides whether
    // the copy may be kept.
}

long CheckedTagStream::tell() const
{
    return m_position;
}

long CheckedTagStream::length()
{
    // Given up, the file looks empty: TagLib's every search to its end ends at once.
    if (!isOpen() || stopped())
        return 0;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        fail(errno);
        return 0;
    }
    return info.st_size;
}

void CheckedTagStream::truncate(long length)
{
    if (!writable())
        return;
    if (length < 0) {
        fail(EINVAL);
        return;
    }
    while (::ftruncate(m_fd, length) != 0) {
        if (errno != EINTR) {
            fail(errno);
            return;
        }
    }
}

}  // namespace quillet
