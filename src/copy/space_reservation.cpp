// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/space_reservation.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace quillet {
namespace {

/// Where a file's last 64 KiB or less are written at once anyway, a reservation saves nothing.
constexpr qint64 kLeastWorthReserving = qint64(1) << 16;

bool reservesWithoutWriting(int fd)
{
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3, which share the number and the kernel driver
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

}  // namespace

void reserveSpace(int fd, qint64 bytes)
{
    if (bytes < kLeastWorthReserving || !reservesWithoutWriting(fd))
        return;
    ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
}

}  // namespace quillet
