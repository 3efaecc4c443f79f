#include "copy/chunked_copy.h"

#include "copy/byte_copy.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr qint64 kMoveAlignment = qint64(1) << 20;

NewCopyResult failed(Error error)
{
    if (error.number == ErrorNumber::FileAlreadyExists)
        error = Error::of(ErrorNumber::PermissionDenied);
    return NewCopyResult{true, error};
}

}  // namespace

NewCopyResult NewCopy(const QString& Source, const QString& Destination, const QString& Base,
                      qint64 BytesAtOnce, const ChunkDone& afterChunk)
{
    const QString Temp = Base + kChunkTemporaryName;
    if (Error error = createFolderIfMissing(Base.endsWith(QLatin1Char('/')) ? Base.chopped(1) : Base))
        return failed(error);

    Error error;
    const int in = openForReading(Source, error);
    if (in < 0)
        return failed(error);
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        error = errorFromErrno(errno);
        ::close(in);
        return failed(error);
    }
    const qint64 Size = info.st_size;
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);  // a real iPod's disk reads ahead further

    // A temporary file left by an earlier run is removed, not written over, so none of its old
    // tail can reach the new copy.
    if (::unlink(QFile::encodeName(Temp).constData()) != 0 && errno != ENOENT) {
        error = errorFromErrnoAt(errno, Temp);
        ::close(in);
        return failed(error);
    }
    const int out = createNew(Temp, error);
    if (out < 0) {
        ::close(in);
        return failed(error);
    }

    ByteMover mover(in, out);
    qint64 Done = 0;     // the bytes of the full chunks so far, which the progress shows
    qint64 written = 0;  // the bytes actually moved: each full chunk's move stops at a whole
                         // mebibyte, because the kernel copies page-misaligned ranges
                         // (50000000 is not a multiple of 4096) markedly slower
    for (;;) {
        if (Size - Done <= BytesAtOnce) {
            qint64 copied = 0;
            if (Size > written)
                error = mover.copy(Size - written, copied);
            ::close(in);
            const Error closed = closeChecked(out);
            if (!error)
                error = closed;
            if (!error)
                error = renameReplacing(Temp, Destination);
            if (error) {
                QFile::remove(Temp);
                return failed(error);
            }
            return {};
        }
        qint64 copied = 0;
        const qint64 chunkEnd = (Done + BytesAtOnce) / kMoveAlignment * kMoveAlignment;
        if (chunkEnd > written)
            error = mover.copy(chunkEnd - written, copied);
        written += copied;
        if (error) {
            ::close(in);
            ::close(out);
            QFile::remove(Temp);
            return failed(error);
        }
        Done += BytesAtOnce;
        if (!afterChunk(Done)) {
            ::close(in);
            ::close(out);
            return NewCopyResult{false, {}};
        }
    }
}

}  // namespace quillet
