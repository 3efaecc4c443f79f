#include "copy/file_copy.h"

#include "copy/byte_copy.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace quillet {

namespace {

/// A hidden name in `folder` that nothing else uses. The process id keeps two programs apart;
/// the counter keeps tries apart. Short, so that a long destination name never makes it too long.
QString temporaryName(const QString& folder, int attempt)
{
    return QStringLiteral("%1/.quillet-%2-%3.part").arg(folder).arg(::getpid()).arg(attempt);
}

}  // namespace

Error copyFileViaTemporary(const QString& source, const QString& destination)
{
    Error error;
    const int in = openForReading(source, error);
    if (in < 0)
        return error;

    const QString folder = QFileInfo(destination).absolutePath();
    QString temporary;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(folder, attempt);
        error = {};
        out = createNew(temporary, error);
        if (out < 0 && error.number != ErrorNumber::FileAlreadyExists)
            break;
    }
    if (out < 0) {
        ::close(in);
        return error.number == ErrorNumber::FileAlreadyExists ? Error::of(ErrorNumber::PermissionDenied)
                                                              : error;
    }

    ByteMover mover(in, out);
    qint64 copied = 0;
    error = mover.copy(-1, copied);
    ::close(in);
    const Error closed = closeChecked(out);
    if (!error)
        error = closed;
    if (!error)
        error = renameReplacing(temporary, destination);
    if (error)
        QFile::remove(temporary);
    return error;
}

}  // namespace quillet
