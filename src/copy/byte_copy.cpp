#include "copy/byte_copy.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr qint64 kStepBytes = qint64(1) << 30;      // one kernel call moves at most this much
constexpr qsizetype kBufferBytes = qsizetype(1) << 22;  // the read/write fallback's buffer

bool wayUnsupported(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF
           || err == ETXTBSY;
}

}  // namespace

qint64 ByteMover::step(qint64 want)
{
    const auto length = static_cast<size_t>(std::min(want, kStepBytes));
    for (;;) {
        switch (m_way) {
        case Way::CopyFileRange: {
            const ssize_t moved = ::copy_file_range(m_in, nullptr, m_out, nullptr, length, 0);
            if (moved < 0 && wayUnsupported(errno)) {
                m_way = Way::SendFile;
                continue;
            }
            return moved;
        }
        case Way::SendFile: {
            const ssize_t moved = ::sendfile(m_out, m_in, nullptr, length);
            if (moved < 0 && wayUnsupported(errno)) {
                m_way = Way::ReadWrite;
                continue;
            }
            return moved;
        }
        case Way::ReadWrite: {
            if (m_buffer.isEmpty())
                m_buffer.resize(kBufferBytes);
            const auto chunk = std::min(length, static_cast<size_t>(m_buffer.size()));
            const ssize_t got = ::read(m_in, m_buffer.data(), chunk);
            if (got <= 0)
                return got;
            ssize_t written = 0;
            while (written < got) {
                const ssize_t put = ::write(m_out, m_buffer.constData() + written,
                                            static_cast<size_t>(got - written));
                if (put < 0) {
                    if (errno == EINTR)
                        continue;
                    return -1;
                }
                written += put;
            }
            return got;
        }
        }
    }
}

Error ByteMover::copy(qint64 count, qint64& copied)
{
    copied = 0;
    const qint64 goal = count < 0 ? std::numeric_limits<qint64>::max() : count;
    while (copied < goal) {
        const qint64 moved = step(goal - copied);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (moved == 0)
            break;  // the source ended
        copied += moved;
    }
    return {};
}

int openForReading(const QString& path, Error& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        error = errorFromErrnoAt(errno, path);
    return fd;
}

int createNew(const QString& path, Error& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        error = errorFromErrnoAt(errno, path);
    return fd;
}

Error closeChecked(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        return errorFromErrno(errno);
    return {};
}

Error renameReplacing(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    const int err = errno;
    if (err == EEXIST || err == ENOTEMPTY || err == EISDIR)
        return Error::of(ErrorNumber::PermissionDenied);
    return errorFromErrnoAt(err, to);
}

Error createFolderIfMissing(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return {};
    if (::mkdir(native.constData(), 0777) == 0)
        return {};
    // mkdir reports a missing folder above the new one as ENOENT: that is a path not found.
    return errorFromErrno(errno == ENOENT ? ENOTDIR : errno);
}

}  // namespace quillet
