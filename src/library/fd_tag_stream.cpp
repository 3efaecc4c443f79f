// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "library/fd_tag_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

FdTagStream::FdTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop)
    : m_fd(fd), m_name(name), m_stop(stop)
{
}

void FdTagStream::fail(int error)
{
    if (m_failure == 0)
        m_failure = error != 0 ? error : EIO;
}

bool FdTagStream::stopped()
{
    if (!m_stop || !m_stop->load(std::memory_order_relaxed))
        return false;
    fail(ECANCELED);
    return true;
}

bool FdTagStream::readAt(char* data, size_t length, off_t at, size_t& got)
{
    got = 0;
    while (got < length) {
        if (stopped())
            return false;
        const size_t piece = std::min(length - got, kPiece);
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

bool FdTagStream::statSize(off_t& size)
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        fail(errno);
        return false;
    }
    size = info.st_size;
    return true;
}

TagLib::FileName FdTagStream::name() const
{
    return m_name.constData();
}

TagLib::ByteVector FdTagStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return {};
    // Never a buffer larger than what is left of the file: a damaged header may ask for gigabytes.
    const long size = this->length();
    const unsigned long left = size > m_position ? static_cast<unsigned long>(size - m_position) : 0;
    const auto want = static_cast<unsigned int>(std::min({length, left, static_cast<unsigned long>(UINT_MAX)}));
    TagLib::ByteVector buffer(want);
    size_t got = 0;
    readAt(buffer.data(), want, m_position, got);
    buffer.resize(static_cast<unsigned int>(got));
    m_position += static_cast<off_t>(got);
    return buffer;
}

bool FdTagStream::isOpen() const
{
    return m_fd >= 0;
}

void FdTagStream::seek(long offset, Position p)
{
    if (!isOpen())
        return;
    long base = 0;
    switch (p) {
    case Beginning:
        break;
    case Current:
        base = m_position;
        break;
    case End:
        base = length();
        break;
    }
    long position = 0;
    // A place before the start is refused, as lseek refuses it, and the position stays.
    if (__builtin_add_overflow(base, offset, &position) || position < 0) {
        fail(EINVAL);
        return;
    }
    m_position = position;
}

void FdTagStream::clear()
{
    // Nothing sticks at the end of the file here, and a failure is never cleared: it decides
    // whether what was read, or written, can be trusted.
}

long FdTagStream::tell() const
{
    return m_position;
}

long FdTagStream::length()
{
    // Given up, the file looks empty: TagLib's every search to its end ends at once.
    if (!isOpen() || stopped())
        return 0;
    off_t size = 0;
    return statSize(size) ? size : 0;
}

}  // namespace quillet
