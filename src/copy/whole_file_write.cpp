// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/whole_file_write.h"

#include "copy/scratch_file.h"

#include <cerrno>
#include <unistd.h>

namespace quillet {

// Fills a scratch file from `data` and commits it as `destination`; an error before that returns
// without committing. Empty `data` skips the loop and commits an empty file.
CopyError writeWholeFileIn(int folderFd, const QString& folder, const QString& destination, const QByteArray& data,
                           bool replace, ScratchRegistry* registry)
{
    ScratchFile scratch(registry);
    if (CopyError error = scratch.createIn(folderFd, folder, destination))
        return error;
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t put =
            ::write(scratch.fd(), data.constData() + written, static_cast<size_t>(data.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO stands in for it.
        if (put <= 0)
            return CopyError::at(CopySide::Destination, errorFromErrno(put < 0 ? errno : EIO), destination);
        // A write may be partial: 4 bytes taken of 10 leave 6, sent from offset 4.
        written += put;
    }
    return scratch.commit(destination, replace);
}

}  // namespace quillet
