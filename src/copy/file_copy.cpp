// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/file_copy.h"

#include "copy/scratch_file.h"
#include "copy/space_reservation.h"

#include <QFileInfo>

namespace quillet {

CopyError copyFileViaTemporary(SourceFile& source, const QString& destination, ScratchRegistry* registry,
                               bool allowUnnamed, const BeforeCommit& before, int folderFd, bool replace)
{
    ScratchFile scratch(registry);
    const QString folder = folderFd >= 0 ? destination.left(destination.lastIndexOf(QLatin1Char('/')))
                                         : QFileInfo(destination).absolutePath();
    if (CopyError error = folderFd >= 0 ? scratch.createIn(folderFd, folder, destination, allowUnnamed)
                                        : scratch.create(folder, destination, allowUnnamed))
        return error;
    reserveSpace(scratch.fd(), source.size());
    if (CopyError error = copyWhole(source, scratch.fd(), destination))
        return error;
    if (CopyError error = finishCopy(source, scratch.fd(), before))
        return error;
    return scratch.commit(destination, replace);
}

CopyError copyFileViaTemporary(const QString& source, const QString& destination, bool allowUnnamed)
{
    SourceFile file;
    if (CopyError error = file.open(source))
        return error;
    return copyFileViaTemporary(file, destination, nullptr, allowUnnamed);
}

}  // namespace quillet
