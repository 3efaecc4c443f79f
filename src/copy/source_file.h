// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

/// An open file of the iPod that a copy reads, checked to be a regular file inside the iPod.

#include "copy/copy_error.h"

#include <QString>
#include <QtGlobal>

#include <ctime>

namespace quillet {

/// An open source file of a copy and its size at the moment it was opened.
class SourceFile {
  public:
    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() { close(); }

    /// Opens the iPod's file `path`. With `realRoot` (the iPod's root with every link resolved)
    /// the file's own real path must lie inside it: a link that leads out of the iPod is "file not
    /// found". Only a regular file is opened; a device, FIFO, socket or folder is error 75. The
    /// open never blocks (a FIFO would wait for a writer forever).
    CopyError open(const QString& path, const QString& realRoot = QString());
    /// The quick way for a file of the iPod: `relative` (no ".." component) opened below the
    /// open folder `rootFd` without following any link on the way, so that it lies inside the
    /// iPod by construction and no real path needs to be asked for. The same checks as open()
    /// otherwise. False when that way cannot tell (a missing name, a link, not a regular
    /// file, a kernel without openat2): open() by the path then gives the answer and its error.
    bool openBeneath(int rootFd, const char* relative, const QString& path);
    void close();
    /// Takes over the open file of `other`, which is left closed.
    void takeFrom(SourceFile& other);

    int fd() const { return m_fd; }
    qint64 size() const { return m_size; }
    const QString& path() const { return m_path; }
    /// The file's modification time at open, which its copy keeps.
    const timespec& modificationTime() const { return m_modified; }

    /// After `copied` bytes were read from the start: an error unless that was exactly the size
    /// at open and the file holds nothing more (it was cut or grew meanwhile).
    CopyError checkWhole(qint64 copied) const;

  private:
    int m_fd = -1;
    qint64 m_size = 0;
    timespec m_modified{};
    QString m_path;
};

}  // namespace quillet
