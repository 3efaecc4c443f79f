// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

/// The program's numbered errors. The numbers are the ones the messages show.
namespace ErrorNumber {
inline constexpr int None = 0;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIOError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

/// A failure travelling as a value: a number and its description. Number 0 is "no error".
struct Error {
    int number = ErrorNumber::None;
    QString description;
    int systemError = 0;  // the errno it was made from, 0 when it came from elsewhere

    bool isError() const { return number != ErrorNumber::None; }
    explicit operator bool() const { return isError(); }

    /// "Error " & number & ": " & description, as the error boxes show it.
    QString message() const;
    /// Why it failed in the system's own words where the system said it ("Read-only file
    /// system", "No space left on device"), which the numbered description blurs; else the
    /// description.
    QString reason() const;

    /// An error with the standard description of its number.
    static Error of(int number);
    /// An error with a description of its own (SQLite's message, say).
    static Error of(int number, const QString& description);
};

/// The standard description of one of the program's error numbers.
QString describeError(int number);

/// Maps a C library errno value to the program's error numbers (ENOENT 53, EIO 57, ENOSPC 61, ...).
/// Values with no mapping keep errno's number and strerror's text.
Error errorFromErrno(int err);

/// As errorFromErrno for a failure on `path`, except that ENOENT on a path whose folder is
/// missing gives 76 (path not found) rather than 53 (file not found).
Error errorFromErrnoAt(int err, const QString& path);

}  // namespace quillet
