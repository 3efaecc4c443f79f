// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace quillet {

QString Error::message() const
{
    return QCoreApplication::translate("Error", "Error %1: %2").arg(number).arg(description);
}

QString Error::reason() const
{
    return systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : description;
}

Error Error::of(int number)
{
    return Error{number, describeError(number)};
}

Error Error::of(int number, const QString& description)
{
    return Error{number, description};
}

QString describeError(int number)
{
    switch (number) {
    case ErrorNumber::Overflow:
        return QCoreApplication::translate("Error", "Overflow");
    case ErrorNumber::SubscriptOutOfRange:
        return QCoreApplication::translate("Error", "Subscript out of range");
    case ErrorNumber::TypeMismatch:
        return QCoreApplication::translate("Error", "Type mismatch");
    case ErrorNumber::BadFileName:
        return QCoreApplication::translate("Error", "Bad file name or number");
    case ErrorNumber::FileNotFound:
        return QCoreApplication::translate("Error", "File not found");
    case ErrorNumber::DeviceIOError:
        return QCoreApplication::translate("Error", "Device I/O error");
    case ErrorNumber::FileAlreadyExists:
        return QCoreApplication::translate("Error", "File already exists");
    case ErrorNumber::DiskFull:
        return QCoreApplication::translate("Error", "Disk full");
    case ErrorNumber::InputPastEndOfFile:
        return QCoreApplication::translate("Error", "Input past end of file");
    case ErrorNumber::PermissionDenied:
        return QCoreApplication::translate("Error", "Permission denied");
    case ErrorNumber::PathFileAccessError:
        return QCoreApplication::translate("Error", "Path/File access error");
    case ErrorNumber::PathNotFound:
        return QCoreApplication::translate("Error", "Path not found");
    default:
        return QCoreApplication::translate("Error", "Application-defined or object-defined error");
    }
}

namespace {

Error numberedErrorOf(int err)
{
    switch (err) {
    case 0:
        return Error{};
    case ENOENT:
        return Error::of(ErrorNumber::FileNotFound);
    case ENOTDIR:
        return Error::of(ErrorNumber::PathNotFound);
    case EIO:
        return Error::of(ErrorNumber::DeviceIOError);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Error::of(ErrorNumber::DiskFull);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return Error::of(ErrorNumber::PermissionDenied);
    case EEXIST:
        return Error::of(ErrorNumber::FileAlreadyExists);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return Error::of(ErrorNumber::BadFileName);
    default:
        return Error::of(err, QString::fromLocal8Bit(std::strerror(err)));
    }
}

}  // namespace

Error errorFromErrno(int err)
{
    Error error = numberedErrorOf(err);
    error.systemError = err;
    return error;
}

Error errorFromErrnoAt(int err, const QString& path)
{
    if (err == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            return Error::of(ErrorNumber::PathNotFound);
    }
    return errorFromErrno(err);
}

}  // namespace quillet
