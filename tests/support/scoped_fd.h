// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace quillet::test {

/// A descriptor of `path` opened with `flags`, closed when it goes; `fd` is -1 when the open failed.
struct ScopedFd {
    explicit ScopedFd(const QString& path, int flags = O_RDWR) : fd(::open(QFile::encodeName(path).constData(), flags))
    {
    }
    ~ScopedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int fd;
};

}  // namespace quillet::test
