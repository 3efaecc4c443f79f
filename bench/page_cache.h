// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The databases of a generated iPod put in the page cache the way reading them from a disk
// leaves them, before a benchmark reads them again and again.

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quillet::bench {

/// Every file of root/iPod_Control/iTunes written back, dropped from the page cache and read once
/// in one pass. A file that libgpod has just written stays cached as its many small writes left
/// it, in small pages, and each later read of it costs the kernel noticeably more than a read of
/// the same file brought in from its disk, as an iPod's database always is. Both sides of each
/// comparison then read the same settled file.
inline void settleInPageCache(const QString& root)
{
    QDirIterator files(root + QStringLiteral("/iPod_Control/iTunes"), QDir::Files, QDirIterator::Subdirectories);
    std::vector<char> buffer(1 << 20);
    while (files.hasNext()) {
        const QByteArray path = QFile::encodeName(files.next());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);  // dirty pages are not dropped
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
}

}  // namespace quillet::bench
