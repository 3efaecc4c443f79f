// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/chunked_copy.h"

#include "copy/byte_mover.h"
#include "copy/scratch_file.h"

#include <QFileInfo>

namespace quillet {

namespace {

constexpr qint64 kMoveAlignment = qint64(1) << 20;

NewCopyResult failed(CopyError error, bool replace = true)
{
    // Asked to replace, a name that still cannot be taken is held by something that cannot be.
    if (replace && error.number == ErrorNumber::FileAlreadyExists)
        static_cast<Error&>(error) = Error::of(ErrorNumber::PermissionDenied);
    return NewCopyResult{true, error};
}

}  // namespace

NewCopyResult NewCopy(SourceFile& source, const QString& Destination, int folderFd, qint64 BytesAtOnce,
                      const ChunkDone& afterChunk, ScratchRegistry* registry, bool allowUnnamed,
                      const BeforeCommit& before, bool replace)
{
    // The scratch file lives beside the destination, made and later named in the very folder
    // the caller checked: a folder swapped for a link during a long copy cannot send it anywhere
    // else.
    ScratchFile scratch(registry);
    const QString folder = QFileInfo(Destination).absolutePath();
    if (CopyError error = folderFd >= 0 ? scratch.createIn(folderFd, folder, Destination, allowUnnamed)
                                        : scratch.create(folder, Destination, allowUnnamed))
        return failed(error);

    ByteMover mover(source.fd(), scratch.fd());
    const auto moveFailed = [&](const Error& error) {
        const bool sourceFailed = mover.failedSide() == CopySide::Source;
        return failed(CopyError::at(mover.failedSide(), error, sourceFailed ? source.path() : Destination));
    };
    const qint64 Size = source.size();
    qint64 Done = 0;     // the bytes of the full chunks so far, which the progress shows
    qint64 written = 0;  // the bytes actually moved: each full chunk's move stops at a whole
                         // mebibyte, because the kernel copies page-misaligned ranges
                         // (50000000 is not a multiple of 4096) markedly slower
    for (;;) {
        if (Size - Done <= BytesAtOnce) {
            qint64 copied = 0;
            if (Size > written)
                if (const Error error = mover.copy(Size - written, copied))
                    return moveFailed(error);
            if (CopyError error = source.checkWhole(written + copied))
                return failed(error);
            if (CopyError error = finishCopy(source, scratch.fd(), before))
                return failed(error);
            if (CopyError error = scratch.commit(Destination, replace))
                return failed(error, replace);
            return {};
        }
        qint64 copied = 0;
        const qint64 chunkEnd = (Done + BytesAtOnce) / kMoveAlignment * kMoveAlignment;
        if (chunkEnd > written)
            if (const Error error = mover.copy(chunkEnd - written, copied))
                return moveFailed(error);
        written += copied;
        if (written < chunkEnd)  // the file was cut while it was copied
            return failed(source.checkWhole(written));
        Done += BytesAtOnce;
        if (!afterChunk(Done)) {
            scratch.discard();
            return NewCopyResult{false, {}};
        }
    }
}

NewCopyResult NewCopy(const QString& Source, const QString& Destination, qint64 BytesAtOnce,
                      const ChunkDone& afterChunk)
{
    SourceFile source;
    if (CopyError error = source.open(Source))
        return failed(error);
    return NewCopy(source, Destination, -1, BytesAtOnce, afterChunk);
}

}  // namespace quillet
