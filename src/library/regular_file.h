// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

namespace quillet {

/// The description of the error for a FIFO, a socket or a device node where a file was expected.
inline const QString kNotARegularFile = QStringLiteral(QT_TRANSLATE_NOOP("Error", "Not a regular file"));

/// A file of the iPod opened for reading, and only when it is a regular file. Opening never
/// waits: a FIFO in a file's place would hold open() until a writer came, a device node may do
/// anything. It is opened with O_NONBLOCK, checked with fstat, and given back blocking reads.
/// Every reader of the iPod's own files opens them this way. Owns the descriptor.
class RegularFile {
  public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    /// Opens `path` for reading. On failure nothing is open and the error says why: errno's
    /// (53 file not found, 70 permission denied, and 70 for a folder, which cannot be read as
    /// a file), or 75 kNotARegularFile for anything else that is not a regular file.
    Error open(const QString& path);
    /// As open, for the entry `name` of the folder open as `folder`, and never through a link:
    /// a link in the file's place is refused (75 kNotARegularFile) rather than followed.
    Error openInFolder(int folder, const QByteArray& name);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    /// Hands the descriptor over to the caller, who closes it; nothing is open afterwards.
    int release();
    /// What fstat said of the file when it was opened.
    const struct stat& info() const { return m_info; }
    qint64 size() const { return m_info.st_size; }

    /// Up to `count` bytes from `offset` (fewer where the file ends); the error of a failed read.
    Error readAt(qint64 offset, qint64 count, QByteArray& into) const;

  private:
    Error openWith(int folder, const char* name, int extraFlags);

    int m_fd = -1;
    struct stat m_info {};
};

/// The whole regular file at `path` when it holds at most `limit` bytes; empty when it is missing,
/// not a regular file, larger, or cannot be read. For the iPod's small side files.
QByteArray readSmallRegularFile(const QString& path, qint64 limit);

}  // namespace quillet
