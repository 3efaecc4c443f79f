#include "library/read_only_tag_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Reads go in pieces of this size, so that a reading given up meanwhile stops after one of them,
// not after a damaged header's hundreds of megabytes.
constexpr size_t kReadPiece = 1 << 20;

}  // namespace

ReadOnlyTagStream::ReadOnlyTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop)
    : m_fd(fd), m_name(name), m_stop(stop)
{
}

void ReadOnlyTagStream::fail(int error)
{
    if (m_failure == 0)
        m_failure = error != 0 ? error : EIO;
}

bool ReadOnlyTagStream::stopped()
{
    if (!m_stop || !m_stop->load(std::memory_order_relaxed))
        return false;
    fail(ECANCELED);
    return true;
}

TagLib::FileName ReadOnlyTagStream::name() const
{
    return m_name.constData();
}

TagLib::ByteVector ReadOnlyTagStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return {};
    // Never a buffer larger than what is left of the file: a damaged header may ask for gigabytes.
    const long size = ReadOnlyTagStream::length();
    const unsigned long left = size > m_position ? static_cast<unsigned long>(size - m_position) : 0;
    const auto want = static_cast<unsigned int>(std::min({length, left, static_cast<unsigned long>(UINT_MAX)}));
    TagLib::ByteVector buffer(want);
    size_t got = 0;
    while (got < want) {
        if (stopped())
            break;
        const size_t piece = std::min(static_cast<size_t>(want) - got, kReadPiece);
        const ssize_t n = ::pread(m_fd, buffer.data() + got, piece, m_position + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            break;
        }
        if (n == 0)
            break;  // the end of the file
        got += static_cast<size_t>(n);
    }
    buffer.resize(static_cast<unsigned int>(got));
    m_position += static_cast<off_t>(got);
    return buffer;
}

void ReadOnlyTagStream::writeBlock(const TagLib::ByteVector&)
{
    fail(EROFS);
}

void ReadOnlyTagStream::insert(const TagLib::ByteVector&, unsigned long, unsigned long)
{
    fail(EROFS);
}

void ReadOnlyTagStream::removeBlock(unsigned long, unsigned long)
{
    fail(EROFS);
}

bool ReadOnlyTagStream::readOnly() const
{
    return true;
}

bool ReadOnlyTagStream::isOpen() const
{
    return m_fd >= 0;
}

void ReadOnlyTagStream::seek(long offset, Position p)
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

void ReadOnlyTagStream::clear()
{
    // Nothing sticks at the end of the file here, and a failure is never cleared: it decides
    // whether what was read can be trusted.
}

long ReadOnlyTagStream::tell() const
{
    return m_position;
}

long ReadOnlyTagStream::length()
{
    // Given up, the file looks empty: TagLib's every search to its end ends at once.
    if (!isOpen() || stopped())
        return 0;
    if (m_length < 0) {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) {
            fail(errno);
            return 0;
        }
        m_length = info.st_size;
    }
    return m_length;
}

void ReadOnlyTagStream::truncate(long)
{
    fail(EROFS);
}

}  // namespace quillet
