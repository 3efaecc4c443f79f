#include "copy/file_copy.h"

#include "copy/byte_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillet {

namespace {

/// A hidden name in `folder` that nothing else uses. The process id keeps two programs apart;
/// the counter keeps tries apart. Short, so that a long destination name never makes it too long.
QString temporaryName(const QString& folder, int attempt)
{
    return QStringLiteral("%1/.quillet-%2-%3.part").arg(folder).arg(::getpid()).arg(attempt);
}

/// Creates a new hidden file in `folder`; `name` gets its path.
int createTemporary(const QString& folder, QString& name, Error& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, attempt);
        error = {};
        const int fd = createNew(name, error);
        if (fd >= 0 || error.number != ErrorNumber::FileAlreadyExists)
            return fd;
    }
    error = Error::of(ErrorNumber::PermissionDenied);
    return -1;
}

Error copyAll(int in, int out)
{
    ByteMover mover(in, out);
    qint64 copied = 0;
    return mover.copy(-1, copied);
}

/// The copy through a named hidden file, renamed when complete.
Error copyThroughNamedFile(int in, const QString& folder, const QString& destination)
{
    QString temporary;
    Error error;
    const int out = createTemporary(folder, temporary, error);
    if (out < 0)
        return error;
    error = copyAll(in, out);
    const Error closed = closeChecked(out);
    if (!error)
        error = closed;
    if (!error)
        error = renameReplacing(temporary, destination);
    if (error)
        QFile::remove(temporary);
    return error;
}

enum class Unnamed { Done, Failed, NotAvailable };

/// The copy into a file without a name (O_TMPFILE), linked under the destination name only when
/// complete: nothing at all is left behind if the program dies meanwhile, and no rename is needed.
/// An existing destination is replaced through a hidden name and a rename.
Unnamed copyThroughUnnamedFile(int in, const QString& folder, const QString& destination, Error& error)
{
    const int out = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (out < 0)
        return Unnamed::NotAvailable;  // not on this file system (FAT, exFAT, ...) or folder trouble
    error = copyAll(in, out);
    if (error) {
        ::close(out);
        return Unnamed::Failed;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(out);
    const auto linkAs = [&](const QString& name) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                        AT_SYMLINK_FOLLOW);
    };
    if (linkAs(destination) == 0) {
        error = closeChecked(out);
        return Unnamed::Done;
    }
    if (errno != EEXIST) {
        const int err = errno;
        ::close(out);
        if (err == ENOENT && QFileInfo(folder).isDir())
            return Unnamed::NotAvailable;  // no /proc to link through
        error = err == EISDIR ? Error::of(ErrorNumber::PermissionDenied) : errorFromErrnoAt(err, destination);
        return Unnamed::Failed;
    }
    QString temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(folder, attempt);
        if (linkAs(temporary) == 0)
            break;
        if (errno != EEXIST) {
            error = errorFromErrnoAt(errno, temporary);
            ::close(out);
            return Unnamed::Failed;
        }
        temporary.clear();
    }
    const Error closed = closeChecked(out);
    error = temporary.isEmpty() ? Error::of(ErrorNumber::PermissionDenied) : closed;
    if (!error)
        error = renameReplacing(temporary, destination);
    if (error && !temporary.isEmpty())
        QFile::remove(temporary);
    return error ? Unnamed::Failed : Unnamed::Done;
}

}  // namespace

Error copyFileViaTemporary(const QString& source, const QString& destination, bool allowUnnamed)
{
    Error error;
    const int in = openForReading(source, error);
    if (in < 0)
        return error;
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);  // a real iPod's disk reads ahead further

    const QString folder = QFileInfo(destination).absolutePath();
    switch (allowUnnamed ? copyThroughUnnamedFile(in, folder, destination, error) : Unnamed::NotAvailable) {
    case Unnamed::Done:
    case Unnamed::Failed:
        break;
    case Unnamed::NotAvailable:
        if (::lseek(in, 0, SEEK_SET) != 0)
            error = errorFromErrno(errno);
        else
            error = copyThroughNamedFile(in, folder, destination);
        break;
    }
    ::close(in);
    return error;
}

}  // namespace quillet
