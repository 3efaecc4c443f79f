// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/read_only_tag_stream.h"

#include <cerrno>

namespace quillet {

ReadOnlyTagStream::ReadOnlyTagStream(int fd, const QByteArray& name, const std::atomic<bool>* stop)
    : FdTagStream(fd, name, stop)
{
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

long ReadOnlyTagStream::length()
{
    // Given up, the file looks empty: TagLib's every search to its end ends at once.
    if (!isOpen() || stopped())
        return 0;
    if (m_length < 0 && !statSize(m_length))
        return 0;
    return m_length;
}

void ReadOnlyTagStream::truncate(long)
{
    fail(EROFS);
}

}  // namespace quillet
