// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_finish.h"

#include "copy/byte_mover.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

CopyError copyWhole(SourceFile& source, int fd, const QString& destination)
{
    ByteMover mover(source.fd(), fd);
    qint64 copied = 0;
    if (const Error error = mover.copy(source.size(), copied)) {
        const bool sourceFailed = mover.failedSide() == CopySide::Source;
        return CopyError::at(mover.failedSide(), error, sourceFailed ? source.path() : destination);
    }
    return source.checkWhole(copied);
}

CopyError finishCopy(SourceFile& source, int scratchFd, const BeforeCommit& before)
{
    if (before)
        if (CopyError error = before(scratchFd))
            return error;
    // A file system that keeps no such times (or refuses them) still gets the copy: the date is
    // worth less than the music.
    const timespec times[2] = {{0, UTIME_OMIT}, source.modificationTime()};
    ::futimens(scratchFd, times);
    return {};
}

CopyError copyAgain(SourceFile& source, int fd, const QString& destination)
{
    if (::lseek(source.fd(), 0, SEEK_SET) != 0)
        return CopyError::at(CopySide::Source, errorFromErrno(errno), source.path());
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return CopyError::at(CopySide::Destination, errorFromErrno(errno), destination);
    if (CopyError error = copyWhole(source, fd, destination))
        return error;
    // The copy stands in for the iPod's file after all: nothing of the failed tagging may be left
    // past its end.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return CopyError::at(CopySide::Destination, errorFromErrno(errno), destination);
    if (info.st_size != source.size())
        return CopyError::at(
            CopySide::Destination,
            Error::of(ErrorNumber::PathFileAccessError,
                      QCoreApplication::translate("Error", "The copy is not the size of the iPod's file")),
            destination);
    return {};
}

}  // namespace quillet
